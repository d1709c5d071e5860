// Win32FileSystem, Win32Registry: the core's outside services backed by the 8-bit Win32 calls.
#pragma once

#include "services.h"

// Keeps one thing between calls, the text of the last failure, and writes it without a lock.
class Win32FileSystem final : public FileSystem {
 public:
  // The bytes count only with ReadResult::Read; a read that fails midway may have changed them.
  ReadResult ReadWhole(const std::string& path, std::uint64_t maxBytes, std::string& bytes) override;
  bool Exists(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& pattern) override;
  std::vector<std::string> ListNames(const std::string& pattern) override;
  // On success the caller owns the file tempPath names and must move or remove it; on failure
  // tempPath is left alone.
  bool WriteTemporary(const std::string& folder, const std::string& bytes, std::string& tempPath) override;
  bool Replace(const std::string& source, const std::string& target) override;
  bool Remove(const std::string& path) override;
  // Only WriteTemporary and Replace set this text, and success does not clear it, so ask right
  // after one of them returned false.
  std::string LastFailure() override { return m_lastFailure; }
  bool Identify(const std::string& path, std::string& identity) override;

 private:
  // Keeps the system's text for the error that ended a step, and fails the step.
  bool Failed(unsigned long error);

  std::string m_lastFailure;
};

// Holds no state. Reads that return false leave their output argument unchanged, and writes need
// the key to exist already.
class Win32Registry final : public Registry {
 public:
  bool ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                  std::string& data) override;
  bool ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                 std::uint32_t& value) override;
  bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) override;
  bool WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                   const std::string& text) override;
  bool WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                  std::uint32_t value) override;
};
