// SPDX-License-Identifier: GPL-3.0-or-later
// The window mirror's activation requests: what each report of the windowing system means.
#include "runtime/qt/Activation.h"

#include <gtest/gtest.h>

namespace drommelby::qt {
namespace {

using Report = Activation::Report;

TEST(Activation, ReportsOnTheWayToARequestAreNotThePlayers) {
    Activation a;
    EXPECT_TRUE(a.want(2));
    EXPECT_EQ(a.pending(), 2);  // not on the screen yet: asked once it is
    a.sent();
    EXPECT_EQ(a.pending(), -1);
    EXPECT_FALSE(a.want(2));  // asked already
    EXPECT_EQ(a.reported(5, 2), Report::OnTheWay);
    EXPECT_EQ(a.reported(2, 2), Report::Arrived);
    EXPECT_EQ(a.requested(), -1);
    EXPECT_FALSE(a.want(2));  // the system has it
    EXPECT_EQ(a.reported(5, 2), Report::Chosen);
}

TEST(Activation, EchoesOfWhatTheMirrorDoes) {
    Activation a;
    {
        const Activation::Applying applying(a);
        EXPECT_EQ(a.reported(3, 1), Report::Echo);  // while a change is applied
    }
    EXPECT_EQ(a.reported(1, 1), Report::Echo);  // the model's active window
    a.shown(4);
    EXPECT_EQ(a.reported(4, 1), Report::ShowEcho);  // late, after the game moved on
    EXPECT_EQ(a.reported(4, 1), Report::Chosen);    // once only
    a.shown(6);
    a.forget(6);  // gone from the screen before its echo came
    EXPECT_EQ(a.reported(6, 1), Report::Chosen);
}

TEST(Activation, APressIsTheToolkitsOwnRequest) {
    Activation a;
    a.pressed(3, false);  // not the focus window: the toolkit asks for it
    EXPECT_EQ(a.requested(), 3);
    EXPECT_EQ(a.pending(), -1);
    EXPECT_EQ(a.reported(1, 3), Report::OnTheWay);
    EXPECT_EQ(a.reported(3, 3), Report::Arrived);
    a.pressed(7, true);  // its focus window already: nothing to wait for
    EXPECT_EQ(a.requested(), -1);
    EXPECT_FALSE(a.want(7));
    EXPECT_TRUE(a.want(3));
    a.forget(3);  // a request for a window that left the screen is dropped
    EXPECT_EQ(a.requested(), -1);
}

}  // namespace
}  // namespace drommelby::qt
