#pragma once
// The free comment at the head of the project file, before the first
// section. It has no header line; its key is a single blank.

#include <cstdint>
#include <string>

#include "model/DataPool.h"

class CComment : public CDataPool {
public:
    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override { return " "; }
    void GetDeviceImage(uint8_t* buffer, uint32_t& length) override;
    bool SetDeviceImage(const uint8_t* buffer, uint32_t length) override;

    std::string* GetCommentPtr() { return &m_text; }
    std::string GetComment() const { return m_text; }
    void SetComment(std::string text) { m_text = std::move(text); }
    void Reset() { m_text.clear(); }

private:
    std::string m_text;
};
