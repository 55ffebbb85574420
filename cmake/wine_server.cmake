# The CTest fixture `wine_server`: a test that starts the shared, lasting wine
# server (tools/wine_server.sh) before any test that requires the fixture.
# Each build that runs wine includes this file once.
add_test(NAME wine_server COMMAND bash ${PROJECT_SOURCE_DIR}/tools/wine_server.sh)
set_tests_properties(wine_server PROPERTIES FIXTURES_SETUP wine_server TIMEOUT 120)
