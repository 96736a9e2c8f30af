#pragma once
// Selects the visible test cipher while the scope lasts: enciphered texts
// travel as readable "ENC[<site>]:<text>", so a test can write and read
// them. The scope's end also clears any forced decipher failure.

#include "Keystone/PrivateEncrypt.h"

namespace InventoryTest {

class ScopedVisibleCipher {
public:
    ScopedVisibleCipher() : m_previous(Keystone::PrivateEncrypt::GetSelectedCipher()) {
        Keystone::PrivateEncrypt::SelectCipher(Keystone::PrivateEncrypt::CipherKind::kVisibleFake);
    }
    ~ScopedVisibleCipher() {
        Keystone::PrivateEncrypt::SetFakeDecryptFailure(false);
        Keystone::PrivateEncrypt::SelectCipher(m_previous);
    }
    ScopedVisibleCipher(const ScopedVisibleCipher&) = delete;
    ScopedVisibleCipher& operator=(const ScopedVisibleCipher&) = delete;

private:
    Keystone::PrivateEncrypt::CipherKind m_previous;
};

}  // namespace InventoryTest
