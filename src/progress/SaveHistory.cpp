#include "progress/SaveHistory.hpp"

void SaveHistory::WriteHistoryFile() {}

void SaveHistory::RevertPlayedLevel() {}

int SaveHistory::ReturnCurrentWorld() { return 0; }

int SaveHistory::ReturnCurrentStep() { return 0; }

void SaveHistory::ReturnToWorldZero() {}

void SaveHistory::CreateFile(const std::string& path) { (void)path; }
