// Stands in for the units of a library folder that has none yet.
