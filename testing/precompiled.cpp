// Holds the test programs' precompiled headers (testing/CMakeLists.txt); compiles to nothing.
