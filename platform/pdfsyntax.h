// The characters of PDF syntax that part its tokens, for the readers of the PDF files the program writes.
#pragma once

namespace pdfsyntax {

// White space between tokens.
inline bool isWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A character that ends a name, a number or a keyword.
inline bool isDelimiter(char c)
{
    return isWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}'
           || c == '/' || c == '%';
}

} // namespace pdfsyntax
