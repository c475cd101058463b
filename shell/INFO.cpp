#include "shell/INFO.h"

#include "core/Game.h"

namespace drommelby {

FormDef infoForm(Game& /*g*/) {
    FormDef f("info", "Information", 1215, 6075, 7050, 975);
    f.icon = "info";
    f.label("Label1", "", 0, 120, 5775, 735);
    return f;
}

}  // namespace drommelby
