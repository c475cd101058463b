#include "scenes/FORM1.h"

#include "core/Game.h"

namespace drommelby {

FormDef form1Form(Game& /*g*/) {
    FormDef f("Form1", "Drommelby II", 1170, 1380, 7875, 4035);
    return f;
}

}  // namespace drommelby
