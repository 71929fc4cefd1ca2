/*
 * Runs the tests between OLE's start and end on Windows, and returns their result as exit code.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <ole2.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Outlook's user-interface thread: a single-threaded apartment.
  if (FAILED(OleInitialize(nullptr))) return 3;
#endif
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
#ifdef _WIN32
  OleUninitialize();
#endif
  return rc;
}
