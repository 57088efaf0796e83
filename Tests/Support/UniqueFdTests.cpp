/*
 * Checks that UniqueFd is the one owner of a descriptor. A move leaves the source empty at -1, and
 * assigning or resetting closes whatever was held. release() hands the descriptor back open, and
 * close() returns the errno it met. A pipe's two ends serve as the descriptors.
 */
#include "Support/UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <gtest/gtest.h>

using velorin::UniqueFd;

namespace {

// F_GETFD fails on a closed descriptor, which tells open from closed.
bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        read = fds[0];
        write = fds[1];
    }
};

}  // namespace

TEST(UniqueFd, aMovedDescriptorHasOneOwnerAndIsClosedOnceWhenItGoes) {
    const Pipe p;
    UniqueFd first{p.read};
    UniqueFd second{std::move(first)};
    EXPECT_FALSE(first);
    EXPECT_EQ(first.get(), -1);
    EXPECT_EQ(second.get(), p.read);

    UniqueFd third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(third.get(), p.read);
    // Moving onto itself must neither empty nor close the descriptor.
    third = std::move(third);  // onto itself: still held, still open
    EXPECT_EQ(third.get(), p.read);
    EXPECT_TRUE(isOpen(p.read));

    // Taking another closes the one held.
    third = UniqueFd{p.write};
    EXPECT_FALSE(isOpen(p.read));
    EXPECT_TRUE(isOpen(p.write));
    { const UniqueFd last{std::move(third)}; }
    EXPECT_FALSE(isOpen(p.write));
}

TEST(UniqueFd, releaseHandsTheDescriptorBackOpenAndAFailedOpenOwnsNothing) {
    const Pipe p;
    {
        UniqueFd read{p.read};
        EXPECT_EQ(read.release(), p.read);
        EXPECT_FALSE(read);
    }
    EXPECT_TRUE(isOpen(p.read));
    UniqueFd owner{p.read};
    owner.reset(p.write);
    EXPECT_FALSE(isOpen(p.read));
    owner.reset();
    EXPECT_FALSE(isOpen(p.write));

    // open() fails and gives -1; a UniqueFd made from -1 holds nothing.
    const UniqueFd failed{::open("/nonexistent/velorin", O_RDONLY)};
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.get(), -1);
}

TEST(UniqueFd, closeTellsWhetherItWorked) {
    const Pipe p;
    UniqueFd read{p.read};
    EXPECT_EQ(read.close(), 0);
    EXPECT_FALSE(read);
    EXPECT_FALSE(isOpen(p.read));
    EXPECT_EQ(read.close(), 0);  // nothing held: nothing to fail

    UniqueFd stale{p.write};
    ASSERT_EQ(::close(p.write), 0);  // closed behind its back
    // The descriptor is already closed, so close() returns EBADF rather than 0.
    EXPECT_EQ(stale.close(), EBADF);
}
