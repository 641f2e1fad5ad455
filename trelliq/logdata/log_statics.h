// The process-wide objects of the log code that exist before the first log is opened.
#pragma once

namespace zdm {

/// Builds, in this order, the task progress registry and the limits calculation service (installed
/// as the sources' limits queue) and the name tables of number types and ECU enumerations. Called
/// once at program start-up, before the main window; everything is released in reverse order at
/// exit. Calling it again changes nothing.
void buildLogStatics();

} // namespace zdm
