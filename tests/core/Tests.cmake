# The core tests: one program, core_tests.
set(CORE_TEST_SOURCES
  core/ciphers/CipherTest.cpp
  core/ciphers/DesTest.cpp
  core/ciphers/Md5Test.cpp
  core/ciphers/ScramblerTest.cpp
  core/database/DBAccessTest.cpp
  core/database/DBAdditionsTest.cpp
  core/database/DBThreadTest.cpp
  core/database/DBTransactionTest.cpp
  core/database/EntityTest.cpp
  core/database/JetDialectTest.cpp
  core/database/RecordStreamTest.cpp
  core/database/SQLSTest.cpp
  core/database/SchemaTest.cpp
  core/database/StatementsTest.cpp
  core/services/BackupArchiveTest.cpp
  core/services/CacheThreadTest.cpp
  core/services/DBAdditionsWorkerTest.cpp
  core/services/DBMainTainTest.cpp
  core/services/DatabaseCheckTest.cpp
  core/services/DatabaseLockTest.cpp
  core/services/DictTest.cpp
  core/services/IDCreatorTest.cpp
  core/services/TemplateCatalogueTest.cpp
  core/services/UserTest.cpp
  core/services/UtilTest.cpp
  core/settings/ErrorFilterTest.cpp
  core/settings/LanguageIniTest.cpp
  core/settings/TGlobalTest.cpp
  core/values/DataTableTest.cpp
  core/values/RowCellsTest.cpp
  core/values/DateTimeTest.cpp
  core/values/FormatTest.cpp
  core/values/VariantTest.cpp
)
# Sources whose file-local names clash with another source's: compiled by themselves.
set(CORE_TEST_SOURCES_ALONE
  core/services/BackupArchiveTest.cpp
  core/services/DictTest.cpp
  core/services/UserTest.cpp
)
# The tests that start threads, run again in the ThreadSanitizer build.
set(CORE_THREAD_TESTS
  "DBThreadTest.*:CacheThreadTest.*:ScopedErrorFilterTest.*:TGlobalErrors.ThreadFilter*:*DBMainTain*:DBAdditionsWorkerTest.*")
set(CORE_THREAD_TEST_SOURCES
  core/database/DBThreadTest.cpp
  core/services/CacheThreadTest.cpp
  core/services/DBAdditionsWorkerTest.cpp
  core/services/DBMainTainTest.cpp
  core/settings/ErrorFilterTest.cpp
  core/settings/TGlobalTest.cpp
)
# Shards of this program that ctest runs in parallel (window tests start the browser engine once per shard).
set(CORE_TEST_SHARDS 3)
