# SPDX-License-Identifier: GPL-3.0-or-later
# make play: install what is missing, build, and play.  make test: the same set-up, then every test.
# make web: the same set-up, then the browser edition served on http://127.0.0.1:8080/.
# make check: the fast loop, the unit and transcript tests (no display needed).
BUILD := build/default
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build play test check clean assets screenshots sanitize fuzz monkey bench package lint format web \
	web-build windows

all: build

# The package check runs when tools/packages.txt changed since it last passed (make deps: always).
DEPS_STAMP := build/packages.stamp
$(DEPS_STAMP): tools/packages.txt tools/install-deps
	@tools/install-deps
	@mkdir -p $(dir $@) && touch $@

deps:
	@tools/install-deps
	@mkdir -p $(dir $(DEPS_STAMP)) && touch $(DEPS_STAMP)

build: $(DEPS_STAMP)
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# What the unit and transcript tests need, then those tests.
CHECK_TARGETS := runtime_tests runtime_model_tests model_tests transcript_tests binding_tests drommelby monkey
check: $(DEPS_STAMP)
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target $(CHECK_TARGETS)
	@cd $(BUILD) && ctest -L '^(unit|transcript)$$' -j $(JOBS) --output-on-failure

play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "There is no display here; run 'xvfb-run make play' to play on a virtual one."; exit 1; fi
	@$(BUILD)/drommelby

test: build web-build windows
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser edition: builds the site into build/web/site and serves it on 127.0.0.1:8080.
WEB_PORT ?= 8080
web: web-build
	@echo "Drommelby II in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	@/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/site $(WEB_PORT) 2>/dev/null

web-build: $(DEPS_STAMP)
	@tools/web-build

# Under AddressSanitizer and UndefinedBehaviorSanitizer: the model tests and a monkey of 200 000
# events; then the Qt binding's GUI tests and a soak of 20 000 events in real windows (offscreen).
sanitize: $(DEPS_STAMP)
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@cd build/sanitize && ctest --output-on-failure -j $(JOBS)
	@build/sanitize/tests/monkey --seeds 10 --events 20000 --guide tests/scripts/win.script \
	  --guide tests/scripts/death.script --out build/sanitize
	@cmake --preset sanitize-gui >/dev/null
	@cmake --build --preset sanitize-gui -j $(JOBS)
	@cd build/sanitize-gui && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" ./tests/gui_tests -silent
	@cd build/sanitize-gui && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" ./tests/a11y_tests -silent
	@cd build/sanitize-gui && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" ./tests/gui_soak 20000 1

# A minute of libFuzzer on the script reader, from the project's own scripts.
FUZZ_SECONDS ?= 60
fuzz: $(DEPS_STAMP)
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus && cp tests/scripts/*.script build/fuzz/corpus/
	@cd build/fuzz && ./script_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -dict=../../tests/fuzz/script.dict \
	  -print_final_stats=1 corpus 2>&1 | tail -n 12

# The Windows edition, cross-built with mingw-w64: build/windows/drommelby.exe, its zip and its installer.
windows: deps
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

# Start-up, memory, idle cost, the fuse, the walk and the engine, against the floor.
bench: build web-build windows
	@bench/run.sh $(BUILD)

# The long monkey: ten million events over a hundred seeds.
monkey: build
	@$(BUILD)/tests/monkey --seeds 100 --events 100000 --guide tests/scripts/win.script \
	  --guide tests/scripts/death.script --out $(BUILD)

# clang-format and clang-tidy on our sources.
lint: build
	@tools/lint $(BUILD)

# clang-format on every C++ source of ours, in place.
format:
	@git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format -i

# The Debian package, in build/default.
package: build
	@cd $(BUILD) && cpack -G DEB

# Rebuilds every picture and icon in assets/ from tools/assets/svg, and the contact sheets.
assets: build
	@$(BUILD)/layoutdump > $(BUILD)/layout.json
	@/usr/bin/python3 tools/assets/build.py $(BUILD)/layout.json assets
	@/usr/bin/python3 tools/assets/icons.py assets --png data/icons 16 24 48 64 128 256
	@/usr/bin/python3 -c "from PIL import Image; Image.open('assets/drommelby.ico').convert('RGBA').save('data/icons/drommelby-32.png')"
	@cmake --build --preset default -j $(JOBS)
	@/usr/bin/python3 tools/assets/sheet.py $(BUILD)/layout.json assets docs/pictures.png

# The screenshots in docs/, taken from the real windows.
screenshots: build
	@QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" $(BUILD)/screenshots docs/screenshots >/dev/null
	@/usr/bin/python3 tools/assets/sheet.py --scenes docs/screenshots docs/scenes.png

clean:
	rm -rf build
