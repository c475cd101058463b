// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/World.h"

#include "scenes/DRAWER.h"
#include "scenes/DRAWER2.h"
#include "scenes/ENVEL.h"
#include "scenes/FORM1.h"
#include "scenes/FORM10.h"
#include "scenes/FORM11.h"
#include "scenes/FORM2.h"
#include "scenes/FORM3.h"
#include "scenes/FORM4.h"
#include "scenes/FORM5.h"
#include "scenes/FORM6.h"
#include "scenes/FORM7.h"
#include "scenes/FORM8.h"
#include "scenes/FORM9.h"
#include "scenes/INBOX.h"
#include "scenes/INDRAWER.h"
#include "scenes/INROCK.h"
#include "scenes/LETTER.h"
#include "shell/DIED.h"
#include "shell/INFO.h"
#include "shell/INVEN.h"
#include "shell/QUIT.h"
#include "shell/TITLE.h"

namespace drommelby {

// Hands out the fixed table of 23 window factories from which a Game is built, the shell's windows
// first and the scenes after them. The order is not by number: form3Form stands between
// drawer2Form and inrockForm.
std::span<const WindowFactory> world() {
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr WindowFactory kWindows[] = {
        titleForm, infoForm,   invenForm,  diedForm,    quitForm,  form1Form,  inboxForm,    form2Form,
        envelForm, letterForm, form4Form,  form5Form,   form6Form, drawerForm, indrawerForm, form7Form,
        form8Form, form9Form,  form10Form, drawer2Form, form3Form, inrockForm, form11Form,
    };
    return kWindows;
}

}  // namespace drommelby
