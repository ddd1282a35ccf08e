# Sourced by the test scripts. `require_tool NAME` ends a test that needs the program NAME where
# it is missing: skipped with a message and exit status 77, which the test's SKIP_RETURN_CODE
# makes CTest report as a skip, or failed under CI=true, where tests/install_test_tools.sh installs it.
require_tool() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = true ]; then
    echo "$1 is missing, and this test is required under CI"
    exit 1
  fi
  echo "SKIPPED: $1 is not installed (tests/install_test_tools.sh installs it)"
  exit 77
}
