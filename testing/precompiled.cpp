// Holds precompiled headers of the test programs and of the toolkit libraries; compiles to nothing.
