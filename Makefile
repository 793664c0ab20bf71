BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# A compiler cache speeds up rebuilds where one is installed; the build does not need it.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	./scripts/install-deps.sh $(BUILD_DIR)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(LAUNCHER)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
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
