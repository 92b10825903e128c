# Quorvel: `make run` starts the program, `make test` builds everything and
# runs every test.  Both prepare the machine first (scripts/setup.sh).
JOBS ?= $(shell nproc)
NATIVE := build/linux
WIN64 := build/win64
WIN32 := build/win32
ASAN := build/asan
TSAN := build/tsan

.PHONY: all setup native win64 win32 sanitizers test run bench clean

all: native win64 win32

setup:
	@bash scripts/setup.sh

$(NATIVE)/CMakeCache.txt:
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQV_WINE_TESTS=$(CURDIR)/$(WIN64)/tests/quorvel-tests.exe \
	  -DQV_ASAN_TESTS=$(CURDIR)/$(ASAN)/tests/quorvel-stress \
	  -DQV_TSAN_TESTS=$(CURDIR)/$(TSAN)/tests/quorvel-stress
$(WIN64)/CMakeCache.txt:
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
$(WIN32)/CMakeCache.txt:
	cmake -S . -B $(WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=address -DQV_BENCH=OFF
$(TSAN)/CMakeCache.txt:
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread -DQV_BENCH=OFF

native: $(NATIVE)/CMakeCache.txt
	cmake --build $(NATIVE) -j $(JOBS)
win64: $(WIN64)/CMakeCache.txt
	cmake --build $(WIN64) -j $(JOBS)
win32: $(WIN32)/CMakeCache.txt
	cmake --build $(WIN32) -j $(JOBS)
sanitizers: $(ASAN)/CMakeCache.txt $(TSAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS) --target quorvel-stress quorvel-cli
	cmake --build $(TSAN) -j $(JOBS) --target quorvel-stress

# The native CTest run is the one summary: it also runs the Windows tests
# under wine64 and the sanitizer builds' stress tests.
test: setup native win64 win32 sanitizers
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

# The viewer under wine64 on this display; without one, a picture.
run: setup
	@JOBS=$(JOBS) bash scripts/run.sh

bench: setup native
	$(NATIVE)/quorvel-bench

clean:
	rm -rf build
