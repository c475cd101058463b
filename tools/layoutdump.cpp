// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every window's layout as JSON, in pixels, for the picture tools:
// where each window and each bitmap sits (through all its containers) and its exact format.
#include <iostream>
#include <string>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Transcript.h"

using namespace drommelby;

namespace {

// A form or control without a bitmap gives a bare null, so the "bitmap" key is present either way
// and a reader must accept both forms.
std::string bitmapJson(const std::optional<AssetSpec>& a) {
    if (!a) return "null";
    return "{\"name\": " + quoteText(a->name) + ", \"width\": " + std::to_string(a->width) +
           ", \"height\": " + std::to_string(a->height) + ", \"bpp\": " + std::to_string(a->bitsPerPixel) + "}";
}

// The mask keeps the low 24 bits, so the text is at most "#" and six digits, which with the
// closing zero fills the eight bytes exactly. 0x8000000F becomes "#00000f"; unmasked, its eight
// digits would be cut off.
std::string color(std::uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c & 0xffffff));
    return buf;
}

}  // namespace

// The game is built but not started, and the names, captions and visible flags come from the form
// definitions.
int main() {
    HeadlessFront front;
    Game game(front, world());
    const Runtime& rt = game.runtime();
    std::cout << "{\"forms\": [\n";
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        const Rect cr = rt.clientRect(f);
        // The comma is written before each form except the first, so the list has no trailing
        // comma, which JSON forbids. The controls below do the same.
        std::cout << (f ? ",\n" : "") << "  {\"name\": " << quoteText(d.name)
                  << ", \"caption\": " << quoteText(d.caption) << ", \"left\": " << toPixels(d.left)
                  << ", \"top\": " << toPixels(d.top) << ", \"width\": " << cr.w << ", \"height\": " << cr.h
                  << ", \"dialog\": " << (d.dialog ? "true" : "false") << ", \"close\": " << quoteText(d.closeControl)
                  << ", \"bitmap\": " << bitmapJson(d.bitmap) << ", \"controls\": [";
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const ControlDef& c = d.controls[i];
            // A control is identified by its form and its index in the definition's list. Its
            // parent is an index into the same list, and a negative one is printed as null.
            const Rect r = rt.rectOf({f, static_cast<int>(i)});
            std::cout << (i ? "," : "") << "\n    {\"name\": " << quoteText(c.name)
                      << ", \"kind\": " << quoteText(kindName(c.kind)) << ", \"parent\": "
                      << (c.parent >= 0 ? quoteText(d.controls[static_cast<std::size_t>(c.parent)].name) : "null")
                      << ", \"x\": " << r.x << ", \"y\": " << r.y << ", \"w\": " << r.w << ", \"h\": " << r.h
                      << ", \"visible\": " << (c.visible ? "true" : "false")
                      << ", \"back\": " << quoteText(color(c.backColor)) << ", \"caption\": " << quoteText(c.caption)
                      << ", \"named\": " << quoteText(c.accessibleName) << ", \"bitmap\": " << bitmapJson(c.bitmap)
                      << "}";
        }
        std::cout << "]}";
    }
    std::cout << "\n]}\n";
}
