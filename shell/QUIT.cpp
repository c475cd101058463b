#include "shell/QUIT.h"

#include "core/Game.h"

namespace drommelby {

FormDef quitForm(Game& /*g*/) {
    FormDef f("quit", "Are you sure?", 3555, 3120, 2145, 1350);
    return f;
}

}  // namespace drommelby
