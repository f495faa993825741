#pragma once
// Environment variables for tests that steer what they test through one
// (the per-user folder).
#include <string>

void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);
