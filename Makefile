# make play: install what is missing, build, and play.  make test: the same set-up, then every test.
BUILD := build/default
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build play test clean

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

clean:
	rm -rf build
