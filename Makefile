BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Parallel build and test jobs: every processor unless given (make test JOBS=4).
JOBS ?= $(shell nproc)
# A compiler cache speeds up rebuilds where one is installed; the build does not need it.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(LAUNCHER)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	./scripts/install-deps.sh $(BUILD_DIR)

configure: deps
	$(CONFIGURE) -DTAVORLINE_TESTS=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The editor alone: a display is checked for first, and only the packages and
# the target the editor needs are installed and built. A build folder set up
# earlier keeps its configuration (tests included or not).
run:
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "make run: no display to open the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set);" >&2; \
	  echo "run it in a desktop session. Without one, 'make build' builds everything and" >&2; \
	  echo "'xvfb-run -a $(BUILD_DIR)/tavorline --demo --screenshot demo.png' takes a picture of the window." >&2; \
	  exit 1; \
	fi
	./scripts/install-deps.sh --editor $(BUILD_DIR)
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then echo "$(CONFIGURE) -DTAVORLINE_TESTS=OFF"; $(CONFIGURE) -DTAVORLINE_TESTS=OFF; fi
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavorline
	./$(BUILD_DIR)/tavorline --demo

# The OpenGL frame benchmark needs a display: a virtual one when there is none.
bench: build
	for b in $(BUILD_DIR)/bench/bench_*; do \
	  case $$b in \
	    *_gl_*) if [ -z "$${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then xvfb-run -a $$b; else $$b; fi ;; \
	    *) $$b ;; \
	  esac; \
	done

clean:
	rm -rf $(BUILD_DIR)
