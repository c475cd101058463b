// SPDX-License-Identifier: GPL-3.0-or-later
// drommelby: plays the game in windows, or headless from a script.
#include <iostream>

#include "app/Cli.h"
#include "app/ScriptFile.h"

#ifndef DROMMELBY_NO_GUI
#include "app/Windows.h"
#endif
#ifdef DROMMELBY_WIN32
#include <vector>

#include "app/win/Console.h"
#endif

namespace {

int run(int argc, char** argv) {
    using drommelby::Options;
    auto parsed = drommelby::parseCommandLine(argc, argv);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "drommelby: " << *error << "\nTry 'drommelby --help' for more information.\n";
        return 2;
    }
    const Options& opts = std::get<Options>(parsed);
    switch (opts.mode) {
        case Options::Mode::Help: std::cout << drommelby::usage(); return 0;
        case Options::Mode::Version: std::cout << drommelby::versionText(); return 0;
        case Options::Mode::Script: return drommelby::runScriptFile(opts.script, std::cout, std::cerr);
        case Options::Mode::Play: break;
    }
#ifdef DROMMELBY_NO_GUI
    std::cerr << "drommelby: this build has no windows; use --script\n";
    return 2;
#else
    return drommelby::playInWindows(opts, argc, argv);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef DROMMELBY_WIN32
    // The arguments in UTF-8 whatever the code page, and the streams as on Linux.
    drommelby::win::prepareConsole();
    std::vector<std::string> args = drommelby::win::arguments();
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(args.size());
    argv = pointers.data();
#endif
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {  // a fault of ours: say so rather than abort
        std::cerr << "drommelby: internal error: " << e.what() << '\n';
        return 1;
    }
}
