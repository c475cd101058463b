// SPDX-License-Identifier: GPL-3.0-or-later
// The page's windows that mirror the runtime: one DOM window per loaded form,
// an element per control, nested as in the layout, and the player's input fed
// back to the model's dispatcher.  No game rule lives here.
#pragma once

#include "runtime/Front.h"
#include "runtime/Geometry.h"
#include "runtime/Keys.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::web {

class DomMirror : public Observer {
public:
    // Mirrors `rt` from now on, and takes the page's input for it.
    void attach(Runtime& rt, ControlId informationLine);
    Runtime* runtime() const { return rt_; }

    // --- Observer ---------------------------------------------------------------
    void formLoaded(int form) override;
    void formShown(int form) override;
    void formHidden(int form) override;
    void formUnloaded(int form) override;
    void formActivated(int form) override;
    void stackChanged() override;
    void propertyChanged(ControlId id, Property what) override;
    void focusChanged(int form) override;

    // --- From the page (see the exported functions in DomMirror.cpp) -------------
    // A pointer click at a pixel of a window's client area, hit-tested by the model.
    void pointerClick(int form, Point p);
    // A button, option or menu item clicked; a picture or label pressed with the keyboard.
    void userClick(ControlId id);
    void keyClick(ControlId id);
    bool key(const Key& k);
    void frameClicked(int form);
    void frameClosed(int form);
    // Numbers from the page that name a form, or a control of one.
    bool knownForm(int form) const;
    bool knownControl(ControlId id) const;

private:
    bool acceptsInput() const;
    void sync(ControlId id, Property what);
    void showFocus(int form);

    Runtime* rt_ = nullptr;
    ControlId line_;
};

}  // namespace drommelby::web
