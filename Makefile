# rondix: the README's two commands are `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_OUT ?= $(CURDIR)/demo-out
# Where `make install` puts the program (bin/, share/); DESTDIR is honoured as usual.
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
TSAN_BUILD ?= build-tsan
ASAN_BUILD ?= build-asan
# CI sets WERROR=ON; it is applied on every configure, so a build folder made before with
# other flags cannot hide a warning.
WERROR ?= OFF

.PHONY: all deps build test demo bench install uninstall deb fuzz asan tsan format-check clean

all: build

deps:
	./scripts/install-deps

# Configured on every build (a second or two): the flags given now are the flags built with.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRONDIX_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

demo: build
	./scripts/demo "$(BUILD)/rondix" "$(DEMO_OUT)"

bench: build
	./bench/run "$(BUILD)"
	./bench/stream "$(BUILD)"
	./bench/batch "$(BUILD)"
	./bench/small_files "$(BUILD)"
	./bench/watermark "$(BUILD)"
	./bench/glob_vs_folder "$(BUILD)"
	./bench/rerun "$(BUILD)"
	./bench/preview "$(BUILD)"

# The prefix is given at install time, so a tree configured with another one installs here
# too; the program finds its files relative to its own folder.
# The list of installed files is kept in installed-files.txt: CMake's own manifest is
# rewritten by every install, the test's scratch install and `make deb` included.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

# Removes what the last `make install` wrote.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f < $(BUILD)/installed-files.txt
	rm $(BUILD)/installed-files.txt

# The Debian package, left in the build folder as rondix_<version>-1_<arch>.deb, checked by
# lintian when it is installed.
deb: build
	./scripts/install-deps packaging
	cd $(BUILD) && cpack -G DEB
	@if command -v lintian > /dev/null; then lintian --fail-on error $(BUILD)/rondix_*.deb; \
	else echo "lintian is not installed: the package was not checked"; fi

# Every fuzz target for FUZZ_SECONDS, one at a time (clang, ASan + UBSan, libFuzzer).
fuzz:
	./scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRONDIX_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run $(FUZZ_BUILD) $(FUZZ_TARGETS)

# The sanitizer builds are builds of their own with only the test programs they run, at -O1
# with line tables only (quick to build, fast enough to run, file and line in every report).
# CI runs both after `make test`.
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"

# The unit tests of the layers below the desktop, the command line and the update check
# under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
ASAN_TESTS = core_test storage_test tga_test png_test image_test run_test draw_test cli_test update_test
# The tests see only the declared fonts, as under ctest (scripts/test-fonts).
ASAN_ENV = FONTCONFIG_FILE=$(abspath $(ASAN_BUILD))/test-fonts/fonts.conf \
  ASAN_OPTIONS="detect_leaks=1 strict_string_checks=1 detect_stack_use_after_return=1" \
  LSAN_OPTIONS="suppressions=$(CURDIR)/tests/sanitizers/lsan.supp print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
asan: deps
	cmake -S . -B $(ASAN_BUILD) $(SANITIZE_FLAGS) -DRONDIX_SANITIZE=address,undefined
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TESTS)
	cd $(ASAN_BUILD) && for t in $(ASAN_TESTS); do \
	  $(ASAN_ENV) ./$$t --gtest_brief=1 || exit 1; done

# The tests of the threaded parts (workers, run order, pause, drawing side by side, the
# record of files being written, the preview's worker) under ThreadSanitizer. GLib's allocator and locks are invisible to it: tests/sanitizers/tsan.supp
# names the hand-overs it cannot see.
TSAN_ENV = FONTCONFIG_FILE=$(abspath $(TSAN_BUILD))/test-fonts/fonts.conf G_SLICE=always-malloc \
  TSAN_OPTIONS="suppressions=$(CURDIR)/tests/sanitizers/tsan.supp halt_on_error=1"
TSAN_RUN_TESTS = RunOrder*:JobFeed*:Publisher*:Pipeline*:*PauseTest*
TSAN_OVERLAY_TESTS = OverlayThreads*
TSAN_DESKTOP_TESTS = PreviewRenderer*
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(SANITIZE_FLAGS) -DRONDIX_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target overlay_test run_test platform_test desktop_test
	cd $(TSAN_BUILD) && $(TSAN_ENV) ./overlay_test --gtest_filter='$(TSAN_OVERLAY_TESTS)' && \
	  $(TSAN_ENV) ./run_test --gtest_filter='$(TSAN_RUN_TESTS)' && $(TSAN_ENV) ./platform_test && \
	  $(TSAN_ENV) ./desktop_test --gtest_filter='$(TSAN_DESKTOP_TESTS)'

# Every C++ file of the tree as .clang-format lays it out (clang-format 14, Debian 12's).
format-check:
	./scripts/install-deps lint
	git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(DEMO_OUT)
