#pragma once

/// Marks a class or function that other libraries use. Everything else is hidden.
#define TT_API __attribute__((visibility("default")))
