#include "core/Game.h"

#include <stdexcept>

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

namespace text {
const char* const kStory =
    "You are a doctor.  After foiling a spy ring you relaxed for a while.  Right now you are sitting in your "
    "appartment, and your friend the Leader knocks on you door.  'What is it?' you ask.  'It's the old members of "
    "the crime ring that are left,' he says. 'I think they are planning something.  I need you to help me.'  He "
    "hands you a piece of paper that has the address of the person's house on it.  'Come on,' he says, 'let's "
    "go.'  All of a sudden bullets come in through the doorway and kill the Leader!  You rush outside, only to see "
    "a car speeding away.  Crumpling the paper in your hand, you head for the airport to go to the address.";
const char* const kWebAddress = "https://drommelby.example.org/";
}  // namespace text

Game::Game(Front& front) : rt_(front) {
    for (FormDef (*make)(Game&) :
         {titleForm, infoForm,   invenForm,  diedForm,    quitForm,  form1Form,  inboxForm,    form2Form,
          envelForm, letterForm, form4Form,  form5Form,   form6Form, drawerForm, indrawerForm, form7Form,
          form8Form, form9Form,  form10Form, drawer2Form, form3Form, inrockForm, form11Form})
        rt_.define(make(*this));
    lineId_ = rt_.find("info", "Label1");
    if (!lineId_.valid()) throw std::logic_error("the information line is missing");
}

void Game::start() { rt_.show(formIndex("title")); }

ControlRef Game::operator[](std::string_view dotted) {
    const ControlId id = rt_.find(dotted);
    if (!id.valid()) throw std::logic_error("unknown control " + std::string(dotted));
    return {rt_, id};
}

int Game::formIndex(std::string_view name) const {
    const int f = rt_.findForm(name);
    if (f < 0) throw std::logic_error("unknown form " + std::string(name));
    return f;
}

}  // namespace drommelby
