// The target that owns the precompiled header every library shares has no code of its own;
// a target needs one source for the compiler to be called at all.
