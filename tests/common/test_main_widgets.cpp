// Test entry point of the executables whose tests need widgets: a QApplication around the run.
#define FWK_TEST_WIDGETS 1
#include "tests/common/test_main.cpp"
