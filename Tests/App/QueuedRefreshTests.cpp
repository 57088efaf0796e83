/*
 * Tests QueuedRefresh, which folds any number of schedule() calls into a single run of its
 * callback on a later turn of the Qt event loop, bound to a QObject context.
 * QCoreApplication::sendPostedEvents delivers the queued work, so the tests can count one run per
 * batch. They also check that nothing runs once the context has been destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>

#include "QtTestApp.h"
#include "Velorin/Design/QueuedRefresh.h"

namespace velorin {
namespace {

TEST(QueuedRefreshTest, manyRequestsBeforeTheNextTurnRunOneRefreshThenAnotherMayFollow) {
    testing::qtApp();
    QObject context;
    int runs = 0;
    QueuedRefresh refresh(&context, [&] { ++runs; });
    refresh.schedule();
    refresh.schedule();
    refresh.schedule();
    EXPECT_EQ(runs, 0);  // never inside the change that asked for it
    EXPECT_TRUE(refresh.isPending());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(refresh.isPending());
    // Once a run has happened the pending flag is clear, so a new request queues a fresh run.
    refresh.schedule();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 2);
}

TEST(QueuedRefreshTest, aRefreshStillPendingWhenItsContextGoesNeverRuns) {
    testing::qtApp();
    int runs = 0;
    {
        auto context = std::make_unique<QObject>();
        QueuedRefresh refresh(context.get(), [&] { ++runs; });
        refresh.schedule();
        // The context is destroyed while the refresh is still queued; delivering posted events
        // afterwards must not call the callback.
        context.reset();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace velorin
