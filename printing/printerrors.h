// The exceptions of formulas and variables: an evaluation error and a calculation error of a variable.
#pragma once

#include "foundation/errors.h"

// A formula could not be evaluated; the message names the fault.
class EExpressionError : public Exception {
public:
    using Exception::Exception;
};

// A variable could not compute its value (circular reference, a stored formula error).
class ECalcError : public Exception {
public:
    using Exception::Exception;
};
