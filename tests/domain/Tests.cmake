# The domain tests: one program, domain_tests.
set(DOMAIN_TEST_SOURCES
  domain/CategoryTreeTest.cpp
  domain/CompanyTest.cpp
  domain/DBErrorWatchTest.cpp
  domain/DepotDocTest.cpp
  domain/DocumentListTest.cpp
  domain/DocumentFormRulesTest.cpp
  domain/AdvanceSearchArgsTest.cpp
  domain/DomainDatabase.cpp
  domain/GoodsListTest.cpp
  domain/GoodsModelTest.cpp
  domain/KeyboardAgentTest.cpp
  domain/ShelfStorageTest.cpp
  domain/StockFiguresTest.cpp
  # Maintained tables and the fast statement texts.
  domain/MaintainedTablesTest.cpp
  domain/StatementEquivalenceTest.cpp
)
# Sources whose file-local names clash with another source's: compiled by themselves.
set(DOMAIN_TEST_SOURCES_ALONE
  domain/GoodsModelTest.cpp
  domain/StockFiguresTest.cpp
)
set(DOMAIN_TEST_LIBRARIES vantrydomain)
# Shards of this program that ctest runs in parallel (window tests start the browser engine once per shard).
set(DOMAIN_TEST_SHARDS 3)
