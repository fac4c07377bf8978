// Keeps the library non-empty until this subsystem lands.
