#pragma once
// Names of the support panel's controls by direction index (translation X, Y, Z, rotation
// X, Y, Z), shared by the form's rules and its keyed exchange.
inline constexpr const char* kCaixasVinculo[6] = {"ChckBx_RX", "ChckBx_RY", "ChckBx_RZ",
                                                  "ChckBx_RGX", "ChckBx_RGY", "ChckBx_RGZ"};
inline constexpr const char* kMolas[6] = {"Edt_KXmola", "Edt_KYmola", "Edt_KZmola",
                                          "Edt_KGXmola", "Edt_KGYmola", "Edt_KGZmola"};
inline constexpr const char* kCedimentos[6] = {"Edt_SdX", "Edt_SdY", "Edt_SdZ", "Edt_SdRX", "Edt_SdRY", "Edt_SdRZ"};
