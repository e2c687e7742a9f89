/*
 * Stands in for a host by answering through three static callbacks that get the table back from an
 * untyped context pointer. Ligar binds them to an exporter, which then asks for nodes and bars
 * through the enumerators and for everything else through numbered operations. The answers are
 * read from the public vectors and scalars at the moment of each call, so a test may fill or
 * change them after binding.
 */
#pragma once
// A model held in plain tables, answering the enumerators and the read operations of the host
// service the way the view's operation tables answer them, for the writer of the input set.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct HostTabela {
    struct No {
        float x = 0, y = 0, z = 0;
        std::array<float, 6> vinculos{}, recalques{}, molas{1, 1, 1, 1, 1, 1};
    };
    // The defaults make a bare Barra{} run from node 0 to node 1, so a model with two nodes needs
    // no further setup for its first bar.
    struct Barra {
        int ni = 0, nf = 1;
        float tipo = 4;
        float area = 10, e = 2.1e6f, ix = 1, iy = 2, iz = 3, g = 8e5f;
        float rigI = 1, rigF = 1;
        std::int32_t liberacoes = 0, temperatura = 0;
        float deltaT = 0;
    };
    struct Concentrada {
        int no = 0, estado = 0;
        std::array<float, 6> v{};
    };
    struct Distribuida {
        int barra = 0;
        float eixo = 3, qi = -1, qf = -1, tipo = 1;
        int estado = 0;
    };
    std::vector<No> nos;
    std::vector<Barra> barras;
    std::vector<Concentrada> concentradas;
    std::vector<Distribuida> distribuidas;
    std::vector<std::string> estados{"Peso Próprio"};
    std::int32_t unidades[2] = {1, 256}; // cm, kgf
    std::int32_t efeitoTemperatura = 0, vigasMistas = 0;
    float beta = 1.2e-5f, temperaturaAuxiliar = 0, deltaTGeral = 0;

    // A negative index asks only for the count and leaves the coordinate pointers untouched; any
    // other index must be below that count, as it is used unchecked.
    static std::int32_t EnumNos(void* c, std::int32_t i, float* x, float* y, float* z) {
        auto& h = *static_cast<HostTabela*>(c);
        if (i < 0) return static_cast<std::int32_t>(h.nos.size());
        *x = h.nos[i].x, *y = h.nos[i].y, *z = h.nos[i].z;
        return static_cast<std::int32_t>(h.nos.size());
    }
    static std::int32_t EnumBarras(void* c, std::int32_t i, std::int32_t* a, std::int32_t* b) {
        auto& h = *static_cast<HostTabela*>(c);
        if (i < 0) return static_cast<std::int32_t>(h.barras.size());
        *a = h.barras[i].ni, *b = h.barras[i].nf;
        return static_cast<std::int32_t>(h.barras.size());
    }
    // Answers 1 after writing the buffer and 0 for an unknown code, with the buffer left as it
    // was. The code fixes whether floats, 32-bit integers or text are written, and how many. The
    // 0x5.... codes concern the whole model and ignore `i`.
    static int Operacao(void* c, int i, int codigo, void* buffer) {
        auto& h = *static_cast<HostTabela*>(c);
        auto f = static_cast<float*>(buffer);
        auto n = static_cast<std::int32_t*>(buffer);
        auto seis = [&](const std::array<float, 6>& v) { std::memcpy(f, v.data(), 24); };
        // Bit 0x200000 is dropped before the match, so 0x210000 is answered exactly as 0x10000.
        switch (codigo & ~0x200000) {
        case 0x10000: f[0] = h.barras[i].area; return 1;
        case 0x10001: f[0] = h.barras[i].e; return 1;
        case 0x10002: f[0] = h.barras[i].ix; return 1;
        case 0x10003: f[0] = h.barras[i].tipo; return 1;
        case 0x10007: f[0] = h.barras[i].iy; return 1;
        case 0x10008: f[0] = h.barras[i].iz; return 1;
        case 0x10009: f[0] = h.barras[i].g; return 1;
        case 0x1000C: n[0] = h.barras[i].liberacoes; return 1;
        case 0x1000D: n[0] = h.barras[i].temperatura; return 1;
        case 0x1000E: f[0] = h.barras[i].deltaT; return 1;
        case 0x10013: f[0] = h.barras[i].rigI, f[1] = h.barras[i].rigF; return 1;
        case 0x20000: seis(h.nos[i].vinculos); return 1;
        case 0x20001: seis(h.nos[i].recalques); return 1;
        case 0x20002: seis(h.nos[i].molas); return 1;
        // The six components go out in two halves of three floats (12 bytes): v[0] to v[2] here,
        // v[3] to v[5] under the next code.
        case 0x40000: std::memcpy(f, h.concentradas[i].v.data(), 12); return 1;
        case 0x40001: std::memcpy(f, h.concentradas[i].v.data() + 3, 12); return 1;
        case 0x40002: n[0] = h.concentradas[i].no; return 1;
        case 0x40003: n[0] = h.concentradas[i].estado; return 1;
        case 0x40020: n[0] = h.distribuidas[i].estado; return 1;
        case 0x40023: {
            const auto& d = h.distribuidas[i];
            // The integer fields are converted to floats here, unlike 0x40020, which gives
            // `estado` as an integer. A default load goes out as 0, 3, -1, -1, 1, 0.
            const float v[6] = {float(d.barra), d.eixo, d.qi, d.qf, d.tipo, float(d.estado)};
            std::memcpy(f, v, 24);
            return 1;
        }
        // The buffer must have room for the whole name and its terminating zero.
        case 0x4003E: std::strcpy(static_cast<char*>(buffer), h.estados[i].c_str()); return 1;
        case 0x50008: n[0] = h.efeitoTemperatura; return 1;
        case 0x50009: f[0] = h.beta; return 1;
        case 0x5000A: f[0] = h.temperaturaAuxiliar; return 1;
        case 0x5000B: f[0] = h.deltaTGeral; return 1;
        case 0x5000C: n[0] = h.unidades[0], n[1] = h.unidades[1]; return 1;
        case 0x5000D: n[0] = static_cast<std::int32_t>(h.estados.size()); return 1;
        case 0x50011: n[0] = static_cast<std::int32_t>(h.concentradas.size()); return 1;
        case 0x50012: n[0] = static_cast<std::int32_t>(h.distribuidas.size()); return 1;
        case 0x5001F: n[0] = h.vigasMistas; return 1;
        default: return 0;
        }
    }
    // The exporter keeps this object's address, so the table must outlive its use and not be moved
    // or copied elsewhere in between.
    template <class E> void Ligar(E& exportador) {
        exportador.EnumerarNos = {&EnumNos, this};
        exportador.EnumerarBarras = {&EnumBarras, this};
        exportador.HostOperacao = {&Operacao, this};
    }
};
