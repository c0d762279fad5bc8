# The platform tests: one program, platform_tests.
set(PLATFORM_TEST_SOURCES
  platform/DesktopOpenTest.cpp
  platform/IniFileTest.cpp
  platform/ProcessControlTest.cpp
  platform/RegularFileTest.cpp
  platform/XlsxReferenceTest.cpp
  platform/XlsxWorkbookTest.cpp
  platform/ZipArchiveTest.cpp
)
set(PLATFORM_TEST_LIBRARIES vantryplatform)
