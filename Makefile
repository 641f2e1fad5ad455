# Two entry points for a fresh Debian 12 machine (run as root): "make run" and "make test".
# Both install what is missing, configure with CMake and Ninja, and build.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Compile jobs: one per processor, but no more than the memory available allows at about 3 GiB a
# job (the heaviest batches need 2 to 4 GiB; the fuzz side build runs its own jobs beside them, see
# FUZZ_JOBS). JOBS=n overrides.
NPROC := $(shell nproc 2>/dev/null || echo 1)
MEM_JOBS := $(shell awk '/^MemAvailable:/ { j = int($$2 / 3145728); print (j < 1 ? 1 : j) }' /proc/meminfo 2>/dev/null)
# An empty JOBS or CTEST_JOBS (as a script passes on what it was not given) counts as not given.
ifeq ($(strip $(JOBS)),)
JOBS := $(shell n=$(NPROC); m=$(MEM_JOBS); if [ -n "$$m" ] && [ "$$m" -lt "$$n" ]; then n=$$m; fi; echo $$n)
endif
ifeq ($(origin FUZZ_JOBS), undefined)
FUZZ_JOBS := $(shell j=$$(( $(JOBS) / 2 )); [ $$j -lt 1 ] && j=1; echo $$j)
endif
ifeq ($(strip $(CTEST_JOBS)),)
CTEST_JOBS := $(NPROC)
endif

PACKAGES := build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev \
	libwxgtk3.2-dev libboost-dev libboost-filesystem-dev libboost-thread-dev libboost-regex-dev \
	libboost-date-time-dev libboost-system-dev libboost-program-options-dev zlib1g-dev libminizip-dev \
	libsqlite3-dev libexpat1-dev libjpeg-dev libpng-dev libagg-dev libstb-dev libxxhash-dev libxml2-dev libcurl4-openssl-dev uuid-dev libx11-dev libxtst-dev \
	libusb-1.0-0-dev libftdi1-dev \
	libgtest-dev libgmock-dev libbenchmark-dev bison libmuparser-dev xvfb openbox python3 python3-canmatrix fonts-dejavu-core fonts-dejavu-extra mold \
	desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin lintian

SANITIZE_DIR ?= build-sanitize
FUZZ_SECONDS ?= 600
BUILD_TIME_DIR ?= build-time
LOAD_DIR ?= build-load
PREFIX ?= /usr/local

.PHONY: all deps configure build programs run test test-walks install package package-check check-order fuzz sanitize build-time test-under-load clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS); \
	fi

# The fuzz side build is a build of its own inside this one, running beside the main build's jobs:
# CMAKE_BUILD_PARALLEL_LEVEL gives it FUZZ_JOBS (without it, it took every processor).
build: configure
	@echo "Building with $(JOBS) jobs (fuzz side build $(FUZZ_JOBS)): $(NPROC) processors, memory for $(MEM_JOBS) at 3 GiB each"
	CMAKE_BUILD_PARALLEL_LEVEL=$(FUZZ_JOBS) cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs and the libraries they load, without tests, fuzz targets or benchmarks.
programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target programs

run: programs
	@if [ -x $(BUILD_DIR)/trelliq/Trelliq ]; then \
	  exec $(BUILD_DIR)/trelliq/Trelliq; \
	else \
	  echo "Programs built: $$(cat $(BUILD_DIR)/programs.txt)"; \
	  echo "Trelliq was not built: see the build's output above for what stopped it."; \
	fi

# GUI tests start an X server per test process themselves (testing/with_display.sh). The tests run
# in a new random order every time (check-order is the deliberate sweep inside each test program).
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --schedule-random -j $(CTEST_JOBS) --no-tests=ignore

# Only the walks through every field of the program's pages, typed and ended by every key (label
# walk; part of "make test" too).
test-walks: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(CTEST_JOBS) --no-tests=ignore -L '^walk$$'

# The programs, libraries, plug-ins, firmware, data, menu entries and icons below PREFIX
# (default /usr/local), under DESTDIR when one is given: cmake --install of the build.
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# A Debian package of what "make install" installs, with the prefix /usr, in the build folder: the
# programs stripped, their debug information in the -dbgsym package beside it.
package: programs
	cd $(BUILD_DIR) && cpack -G DEB

# The packages made into build/package-check and checked as the distribution checks its own: lintian
# finds no error and no warning (the test package_lint of "make test" does the same).
package-check: deps programs
	cmake/package/check_package.sh $(BUILD_DIR) $(BUILD_DIR)/package-check

# Every test binary run whole and shuffled with three seeds (CHECK_ORDER=regex picks binaries):
# finds tests that depend on the order they run in. Not part of "make test".
check-order: build
	testing/check_order.sh $(BUILD_DIR) $(CHECK_ORDER)

# Every fuzz target for FUZZ_SECONDS each, instead of its share of the test run's fuzzing time.
fuzz: configure
	cmake -S . -B $(BUILD_DIR) -DQOR_FUZZ_LONG_SECONDS=$(FUZZ_SECONDS) > /dev/null
	CMAKE_BUILD_PARALLEL_LEVEL=$(FUZZ_JOBS) cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest -C fuzz -L fuzz-long --output-on-failure -j $(CTEST_JOBS)

# A clang build with AddressSanitizer and UndefinedBehaviorSanitizer that runs the headless and GUI
# tests (leak suppressions in testing/lsan.supp). Not part of "make test".
sanitize: deps
	@if [ ! -f $(SANITIZE_DIR)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQOR_SANITIZE=ON \
	    -DQOR_FUZZ_TESTS=OFF -DQOR_BUILD_BENCH=OFF $(CMAKE_ARGS); \
	fi
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(CTEST_JOBS) --no-tests=ignore

# A clean clone's build and test run with ccache off: wall and CPU minutes of each (README, Build time).
build-time: deps
	JOBS=$(JOBS) CTEST_JOBS=$(CTEST_JOBS) cmake/build_time.sh $(BUILD_TIME_DIR)

# A clean clone's "make test" RUNS times (default 3) beside LOAD busy processes (default one per
# processor), each run's summary, failures, wall time and load printed (testing/README.md).
# CPUS=0,1 holds it all to those processors. JOBS and CTEST_JOBS go on only when given: the clone's
# own make counts the processors it is held to.
given = $(if $(filter command line environment,$(origin $(1))),$($(1)))
test-under-load: deps
	RUNS="$(RUNS)" LOAD="$(LOAD)" CPUS="$(CPUS)" JOBS="$(call given,JOBS)" CTEST_JOBS="$(call given,CTEST_JOBS)" \
	  testing/test_under_load.sh $(LOAD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BUILD_TIME_DIR) $(LOAD_DIR)
