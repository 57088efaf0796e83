// Whether a compositing manager runs, against a real X server (Xvfb with
// openbox, which does not composite). The test stands in for the manager: it
// owns the screen's _NET_WM_CM_S0 selection the way one does while it runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <poll.h>
#include <xcb/xcb.h>

#include "Platform/Linux/QtServices.h"
#include "Platform/Linux/X11/CompositingWatch.h"
#include "QtTestApp.h"
#include "Support/Freed.h"
#include "XSession.h"

using namespace velorin;
using namespace velorin::linux_platform;
using namespace velorin::testing;

namespace {

// A compositing manager as far as the selection goes: a client with a window
// that takes _NET_WM_CM_S0, and ways for it to stop.
class FakeCompositor {
public:
    explicit FakeCompositor(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const Freed<xcb_intern_atom_reply_t> atom{
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 13, "_NET_WM_CM_S0"), nullptr)};
        if (atom) selection_ = atom->atom;
    }
    ~FakeCompositor() {
        if (c_) xcb_disconnect(c_);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    bool isConnected() const { return c_ && !xcb_connection_has_error(c_) && selection_ != XCB_ATOM_NONE; }

    void start() { own(window_); }
    enum class Stop { release, windowDestroyed, clientGone };
    void stop(Stop how) {
        switch (how) {
            case Stop::release:
                own(XCB_WINDOW_NONE);
                break;
            case Stop::windowDestroyed:
                xcb_destroy_window(c_, window_);
                settle();
                break;
            case Stop::clientGone:
                // As a crash leaves it: the connection ends without a word.
                xcb_disconnect(c_);
                c_ = nullptr;
                break;
        }
    }

private:
    void own(xcb_window_t owner) {
        xcb_set_selection_owner(c_, owner, selection_, XCB_CURRENT_TIME);
        settle();
    }
    // Returns once the server has carried out every request sent so far.
    void settle() {
        const Freed<xcb_get_input_focus_reply_t> reply{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
};

// The server sees a client's end when it reads it, in no order with other
// clients' requests: no round trip tells when. Waits for the notice itself.
bool noticeArrives(CompositingWatch& watch) {
    pollfd p{watch.fileDescriptor(), POLLIN, 0};
    return poll(&p, 1, 10000) == 1 && watch.processEvents();
}

class CompositingWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto missing = missingProgram({"Xvfb", "openbox"})) {
            GTEST_SKIP() << *missing << " is not installed: no X server to test against "
                         << "(scripts/install-deps installs xvfb and openbox)";
        }
        if (auto error = session_.start()) FAIL() << *error;
        manager_ = std::make_unique<FakeCompositor>(session_.display());
        ASSERT_TRUE(manager_->isConnected());
    }

    XSession session_;
    std::unique_ptr<FakeCompositor> manager_;
};

TEST_F(CompositingWatchTest, followsAManagerThatStartsAndStops_howeverItStops) {
    using Stop = FakeCompositor::Stop;
    for (const auto& [how, name] :
         {std::pair{Stop::release, "gives the selection up"}, std::pair{Stop::windowDestroyed, "destroys its window"},
          std::pair{Stop::clientGone, "crashes"}}) {
        SCOPED_TRACE(name);
        manager_ = std::make_unique<FakeCompositor>(session_.display());
        CompositingWatch watch(session_.display().c_str());
        ASSERT_TRUE(watch.isConnected());
        EXPECT_FALSE(watch.active()) << "openbox alone composites nothing";

        manager_->start();
        EXPECT_TRUE(watch.synchronize());
        EXPECT_TRUE(watch.active());

        manager_->stop(how);
        EXPECT_TRUE(how == Stop::clientGone ? noticeArrives(watch) : watch.synchronize());
        EXPECT_FALSE(watch.active());
        EXPECT_FALSE(watch.synchronize()) << "nothing more to hear";
    }
}

TEST_F(CompositingWatchTest, aManagerAlreadyRunningIsSeenAtOnce_andAnotherDisplayIsNone) {
    manager_->start();
    CompositingWatch watch(session_.display().c_str());
    EXPECT_TRUE(watch.active());
    EXPECT_FALSE(watch.synchronize());

    CompositingWatch none("");
    EXPECT_FALSE(none.isConnected());
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.fileDescriptor(), -1);
}

// The app's display settings hear it through Qt's loop and tell their
// observers; without a watch (Wayland) windows are always composited.
TEST_F(CompositingWatchTest, displaySettingsFollowTheManager_andTellObservers) {
    qtApp();
    QtDisplaySettings settings(std::make_unique<CompositingWatch>(session_.display().c_str()));
    int told = 0;
    settings.addObserver([&] { ++told; });
    EXPECT_FALSE(settings.compositing());

    manager_->start();
    EXPECT_TRUE(waitFor([&] { return settings.compositing(); }, [] { spinEventLoop(); }));
    EXPECT_EQ(told, 1);

    manager_->stop(FakeCompositor::Stop::release);
    EXPECT_TRUE(waitFor([&] { return !settings.compositing(); }, [] { spinEventLoop(); }));
    EXPECT_EQ(told, 2);

    EXPECT_TRUE(QtDisplaySettings().compositing());
}

}  // namespace
