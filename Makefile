# make play: install what is missing, build, and play.  make test: the same set-up, then every test.
BUILD := build/default
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build play test clean assets screenshots

all: build

deps:
	@tools/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "There is no display here; run 'xvfb-run make play' to play on a virtual one."; exit 1; fi
	@$(BUILD)/drommelby

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Rebuilds every picture and icon in assets/ from tools/assets/svg, and the contact sheets.
assets: build
	@$(BUILD)/layoutdump > $(BUILD)/layout.json
	@/usr/bin/python3 tools/assets/build.py $(BUILD)/layout.json assets
	@/usr/bin/python3 tools/assets/icons.py assets
	@cmake --build --preset default -j $(JOBS)
	@/usr/bin/python3 tools/assets/sheet.py $(BUILD)/layout.json assets docs/pictures.png

# The screenshots in docs/, taken from the real windows.
screenshots: build
	@QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false" $(BUILD)/screenshots docs/screenshots >/dev/null
	@/usr/bin/python3 tools/assets/sheet.py --scenes docs/screenshots docs/scenes.png

clean:
	rm -rf build
