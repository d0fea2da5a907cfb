// Errors of opening and creating files (the stream errors themselves are in errors.h).
#pragma once

#include "foundation/errors.h"

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
