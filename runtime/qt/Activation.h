// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the game's windows the windowing system is asked to make active, and
// what each of its reports of an active window means.  No toolkit here: the
// window mirror asks and acts, this keeps the state between the two.
//
// States of the request:
//
//   Idle          nothing asked; `systemActive` is what the system last reported.
//   Pending(f)    the game wants f active, but f's window is not on the screen yet
//                 (a request before it maps would be answered when it maps, even if
//                 by then the game wants another window).
//   Sent(f)       asked; until the system reports f itself active, its reports of
//                 other windows are earlier states on its way there, not the player's.
//
// Transitions:
//
//   want(f)       Idle, f already what the system has   -> Idle (nothing to ask)
//                 Sent(f)                               -> Sent(f)
//                 otherwise                             -> Pending(f)
//   sent()        Pending(f)                            -> Sent(f) (its window is exposed)
//   pressed(f)    a press in f's window: the toolkit asks for f itself, unless f is
//                 its focus window already              -> Sent(f), or Idle with f active
//   reported(f)   Pending/Sent(g), g != f               -> unchanged, OnTheWay
//                 Pending/Sent(f)                       -> Idle, Arrived
//                 Idle                                  -> Idle, classified below
//   forget(f)     f's window left the screen: any request for it, any report of it,
//                 and any echo of its showing are dropped.
//
// A report in Idle is the echo of what the mirror is applying (Echo: also when it names
// the model's active window), the late echo of a window the mirror showed (ShowEcho: the
// system activated it on its own, after the game had moved on), or else the player's
// choice of a window (Chosen).
#pragma once

#include <vector>

namespace drommelby::qt {

class Activation {
public:
    enum class Report { OnTheWay, Arrived, Echo, ShowEcho, Chosen };

    // The game wants `form` active. True when a request is to be sent (sent() once it is).
    bool want(int form);
    // The form asked for whose request has yet to go out; -1 for none.
    int pending() const { return requestSent_ ? -1 : requested_; }
    // The form asked for until the system reports it active; -1 in Idle.
    int requested() const { return requested_; }
    void sent() { requestSent_ = true; }

    // A press of the player's in `form`'s window; `focused`: the toolkit has that window as its focus window.
    void pressed(int form, bool focused);
    // The mirror showed `form`'s window: the system will activate it, whenever.
    void shown(int form) { shownUnreported_.push_back(form); }
    // The system reports `form` active; `modelActive` is the runtime's active form.
    Report reported(int form, int modelActive);
    void forget(int form);

    // While set, what the system reports is the echo of the change the mirror applies.
    class Applying {
    public:
        explicit Applying(Activation& a) : flag_(a.applying_), was_(a.applying_) { flag_ = true; }
        ~Applying() { flag_ = was_; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;

    private:
        bool& flag_;
        bool was_;
    };

private:
    int requested_ = -1;
    bool requestSent_ = false;
    int systemActive_ = -1;
    bool applying_ = false;
    std::vector<int> shownUnreported_;
};

}  // namespace drommelby::qt
