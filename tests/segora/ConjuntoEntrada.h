#pragma once
// A small analysis input set built in memory, laid out as the host writes it, and a source
// that serves it to the engine (recording the copies it is asked for).
#include "ArquivosAnalise.h"
#include "tr_CalculosDados.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace segora_teste {

inline std::string Floats(std::initializer_list<float> v) {
    std::string s(v.size() * 4, '\0');
    std::memcpy(s.data(), std::data(v), s.size());
    return s;
}
inline std::string Inteiros(std::initializer_list<std::int32_t> v) {
    std::string s(v.size() * 4, '\0');
    std::memcpy(s.data(), std::data(v), s.size());
    return s;
}

// Header as the host writes it: the plain key, then each count scrambled in its field.
inline std::string Cabecalho(int nn, int ne, int nbn, int nve, int nec, int codigo, int vpb,
                             const std::vector<int>& cc, const std::vector<int>& cd) {
    using namespace ArquivosAnalise;
    std::string s(LarguraChave, '\0');
    s[0] = '0';
    const auto campo = [&](long v, int largura) {
        char buf[16] = {};
        std::snprintf(buf, sizeof buf, largura == LarguraContagemGrande ? "%06ld" : "%ld", v);
        EmbaralharCampo(buf);
        s.append(buf, largura);
    };
    campo(nn, LarguraContagemGrande);
    campo(ne, LarguraContagemGrande);
    for (int v : {nbn, nve, nec, codigo, vpb})
        campo(v, LarguraCampo);
    for (int v : cc)
        campo(v, LarguraCampo);
    for (int v : cd)
        campo(v, LarguraCampo);
    return s;
}

// Portal frame in metres: nodes 1-4, three bars (columns 1-2 and 4-3, beam 2-3), two fixed
// supports, one spring, two load states; state 1 has one concentrated load on node 2 and
// state 2 a distributed gravity load on the beam.
inline std::map<std::string, std::string> Portico() {
    std::map<std::string, std::string> f;
    f[".pri"] = Cabecalho(4, 3, 2, 1, 2, 1024, 7, {1, 0}, {0, 1});
    f[".nos"] = Floats({0, 0, 0, 0, 3, 0, 0.7f, 3, 0, 0.7f, 0, 0});
    f[".con"] = Floats({1, 2, 2, 3, 4, 3});
    f[".ele"] = Floats({4, 4, 4});
    std::string pro;
    for (int b = 0; b < 3; ++b)
        pro += Floats({0.01f, 2.05e10f, 1e-6f, 2e-5f, 3e-5f, 7.9e9f, 0.5f * b});
    f[".pro"] = pro;
    f[".apo"] = Floats({1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1, 0, 0, 0});
    f[".ced"] = Floats({0, 0, 0, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0});
    f[".ela"] = Floats({2, 1, 5000, 1, 1, 1, 1});
    f[".tem"] = Floats({1, 1.2e-5f, 0, 10, 0, 0, 1, 25, 0, 0});
    f[".rig"] = Floats({1, 1, 0.5f, 1, 1, 1});
    f[".dsc"] = Inteiros({0, 0x20 | 0x800, 0});
    f[".cc1"] = Floats({2, 1000, 0, 0, 0, 0, 0});
    f[".cd2"] = Floats({2, 8, -500, -500, 1, 1}); // bar, axis, qi, qf, shape, state
    return f;
}

class FonteMemoria : public segora::FonteEntrada {
public:
    std::map<std::string, std::string> Arquivos;
    std::vector<std::pair<std::string, std::string>> Copias;
    std::vector<std::string> Abertos;

    // Names match exactly, so a reader that spells a name otherwise than the writer fails.
    std::optional<std::string> Ler(std::string_view ext) override {
        Abertos.emplace_back(ext);
        const auto i = Arquivos.find(std::string(ext));
        if (i == Arquivos.end()) return std::nullopt;
        return i->second;
    }
    void Copiar(std::string_view ext, std::string_view copia) override { Copias.emplace_back(ext, copia); }
};

inline void GravarConjunto(const std::string& base, const std::map<std::string, std::string>& f) {
    for (const auto& [ext, conteudo] : f) {
        std::ofstream o(base + ext, std::ios::binary);
        o.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    }
}

} // namespace segora_teste
