// The profiles library as the program uses it: loaded with dlopen, records handed over as a
// chain. Expected values are worked by hand from NBR 8800:2008 with the catalogue's values.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BibliotecaPerfis.h"
#include "PastaTemporaria.h"
#include "U_unidades.h"

namespace {

namespace fs = std::filesystem;

// Relative: the hand-worked values carry four or five digits.
constexpr double Tolerancia = 0.002;

struct Entradas {
    void* Handle = nullptr;
    FuncaoBwSetVar SetVar = nullptr;
    FuncaoBwGetVar GetVar = nullptr;
    FuncaoBwDimensionar Dimensionar = nullptr;
    FuncaoBwExplodePerfil Explodir = nullptr;
    FuncaoBwOrientacao Orientacao = nullptr;
    FuncaoBwGetImagemMiniatura Miniatura = nullptr;

    explicit Entradas(const std::string& caminho) {
        Handle = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle) return;
        SetVar = reinterpret_cast<FuncaoBwSetVar>(dlsym(Handle, NomeBwSetVar));
        GetVar = reinterpret_cast<FuncaoBwGetVar>(dlsym(Handle, NomeBwGetVar));
        Dimensionar = reinterpret_cast<FuncaoBwDimensionar>(dlsym(Handle, NomeBwDimensionar));
        Explodir = reinterpret_cast<FuncaoBwExplodePerfil>(dlsym(Handle, NomeBwExplodePerfil));
        Orientacao = reinterpret_cast<FuncaoBwOrientacao>(dlsym(Handle, NomeBwOrientacao));
        Miniatura = reinterpret_cast<FuncaoBwGetImagemMiniatura>(dlsym(Handle, NomeBwGetImagemMiniatura));
    }
    bool Completas() const { return Handle && SetVar && GetVar && Dimensionar && Explodir && Orientacao && Miniatura; }

    // The calls of a design run: the four variables, the design, the count read back.
    int Rodar(int modo, S_ElementoCadeiaDimensionamento& primeiro, int comprimento, int forca,
              double razaoAceita = 1.0) const {
        SetVar(0, 1, 0.0, 0);
        SetVar(1, 0, razaoAceita, 0);
        SetVar(13, 0, 0.0, 0);
        SetVar(10, 0, 0.0, 0);
        unsigned char s[4] = {};
        return Dimensionar(modo, nullptr, &primeiro.Dados, comprimento, forca, 1.0f, 1.0f, &s[0], &s[1], &s[2],
                           &s[3]);
    }
    int Var(int variavel) const {
        int v = -1;
        GetVar(variavel, &v, 0, 0);
        return v;
    }
};

const Entradas& Biblioteca() {
    static const Entradas e(QM_BWPERFIS);
    return e;
}

S_ElementoCadeiaDimensionamento Elemento(const char* perfil, float fy, float fu, float comprimento) {
    S_ElementoCadeiaDimensionamento e{};
    e.Dados = DadosDimensionamentoPadrao();
    std::strncpy(e.Dados.Perfil, perfil, sizeof e.Dados.Perfil - 1);
    e.Dados.ValorAco1 = fy;
    e.Dados.ValorAco2 = fu;
    e.Dados.ComprimentoMembro = e.Dados.DestravadoLateral = e.Dados.DestravadoY = e.Dados.DestravadoZ = comprimento;
    return e;
}

std::string Perfil(const S_DadosDimensionamento& d) { return std::string(d.Perfil, strnlen(d.Perfil, sizeof d.Perfil)); }

class BwPerfis : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Biblioteca().Completas()) << dlerror(); }
    const Entradas& b = Biblioteca();
};

// The catalogue's rows agree with themselves: radii of gyration, elastic moduli and the
// area of the plates (fillets and tapered flanges add a few per cent) catch a mistyped value.
TEST(CatalogoPerfis, ValoresCoerentesEntreSi) {
    std::ifstream f(fs::path(QM_BWPERFIS).parent_path() / "catalogo.txt");
    ASSERT_TRUE(f.good());
    std::string linha;
    int perfis = 0;
    std::vector<std::string> familias;
    while (std::getline(f, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::vector<std::string> c;
        std::stringstream ss(linha);
        for (std::string campo; std::getline(ss, campo, ';');)
            c.push_back(campo);
        ASSERT_EQ(c.size(), 22u) << linha;
        const auto v = [&](int i) { return std::stod(c[i]); };
        const double d = v(2), bf = v(3), tw = v(4), tf = v(5), A = v(7), Ix = v(8), Wx = v(9), rx = v(11),
                     Iy = v(12), ry = v(15), rMin = v(21);
        SCOPED_TRACE(c[1]);
        EXPECT_NEAR(std::sqrt(Ix / A) / rx, 1.0, 0.02);
        EXPECT_NEAR(std::sqrt(Iy / A) / ry, 1.0, 0.02);
        EXPECT_LE(rMin, std::min(rx, ry) * 1.001);
        if (c[0] == "L") {
            EXPECT_NEAR(A / (tw * (2 * d - tw) / 100.0), 1.0, 0.04);
        } else {
            EXPECT_NEAR(Wx / (Ix / (d / 20.0)), 1.0, 0.03);
            EXPECT_NEAR(A / ((2 * bf * tf + (d - 2 * tf) * tw) / 100.0), 1.03, 0.05);
        }
        familias.push_back(c[1].substr(0, c[1].find(' ')));
        ++perfis;
    }
    for (const char* familia : {"W", "ILAM", "U", "L"})
        EXPECT_NE(std::find(familias.begin(), familias.end(), familia), familias.end()) << familia;
}

// Mode 7 fills one record (not part of a chain) with the section in cm² and cm⁴; the default
// profile of a new bar is there with its published values (A 10.7 cm², Ix 104.9 cm⁴,
// Iy 18.9 cm⁴), standing as drawn (web along the bar's z: the strong value about the bar's y);
// a quarter turn exchanges Iy and Iz; angles have equal geometric inertias.
TEST_F(BwPerfis, PreencheASecaoDoPerfil) {
    // The section keeps the orientation its record has: the larger inertia about y when the
    // values it brings say so (a W 310 x 52.0 in a portal's plane), else GiroPerfil decides:
    // none or a half turn stands as drawn, a quarter turn lays the web along y.
    struct Caso {
        const char* Perfil;
        int Giro;
        float Area, Iy, Iz, PesoLinear;
        float IyAntes = 1.0f, IzAntes = 1.0f;
    };
    const Caso casos[] = {
        {"ILAM 76.2 8.45", 0, 10.71f, 104.9f, 18.94f, 8.45f},
        {"W 150 x 13,0", 0, 16.6f, 635.0f, 82.0f, 13.0f},
        {"W 150 13", 1, 16.6f, 82.0f, 635.0f, 13.0f},
        {"W 610 125.0", 0, 160.1f, 99184.0f, 3933.0f, 125.0f},
        {"L 50.8 4.75", 1, 6.05f, 14.48f, 14.48f, 4.75f},
        {"W 150 13.0", 0, 16.6f, 635.0f, 82.0f, 13.0f, 11909.0f, 1026.0f},
        {"W 150 13.0", 1, 16.6f, 82.0f, 635.0f, 13.0f, 1026.0f, 11909.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Perfil << " " << c.IyAntes);
        S_DadosDimensionamento d = DadosDimensionamentoPadrao();
        std::strncpy(d.Perfil, c.Perfil, sizeof d.Perfil - 1);
        d.GiroPerfil = c.Giro;
        d.Iy = c.IyAntes;
        d.Iz = c.IzAntes;
        d.ProximoRegistro = 0;
        b.Dimensionar(7, nullptr, &d, UNID_M, UNID_KN, 1.0f, 1.0f, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NEAR(d.Area, c.Area, c.Area * 0.005);
        EXPECT_NEAR(d.Iy, c.Iy, c.Iy * 0.005);
        EXPECT_NEAR(d.Iz, c.Iz, c.Iz * 0.005);
        EXPECT_NEAR(d.PesoLinear, c.PesoLinear, 0.01);
        EXPECT_GT(d.Ix, 0.0f);
        EXPECT_EQ(d.MascaraRazoes, 0); // filled, not checked
    }
    // Mode 4 fills every record of a chain and leaves their design as it was.
    S_ElementoCadeiaDimensionamento primeiro = Elemento("W 200 15.0", 250, 400, 3.0f);
    S_ElementoCadeiaDimensionamento segundo = Elemento("U 203.2 17.1", 250, 400, 3.0f);
    primeiro.Proximo = &segundo;
    segundo.Dados.MascaraRazoes = 3;
    segundo.Dados.Razoes[0] = 0.7f;
    b.Rodar(4, primeiro, UNID_M, UNID_KN);
    EXPECT_NEAR(primeiro.Dados.Area, 19.4f, 0.001f);
    EXPECT_NEAR(segundo.Dados.Area, 21.74f, 0.01f);
    EXPECT_EQ(primeiro.Dados.MascaraRazoes, 0);
    EXPECT_EQ(segundo.Dados.MascaraRazoes, 3);
    EXPECT_EQ(segundo.Dados.Razoes[0], 0.7f);
}

// Axial force, lengths in cm, kN. Tension (5.2.2) of a W 310 x 21.0, A = 27.2 cm²:
//   fy 345, fu 450: yield 27.2·34.5/1.10 = 853.1; net 0.85·27.2·45/1.35 = 770.7 kN governs;
//   fy 250, fu 400: yield 27.2·25/1.10 = 618.2 kN governs over net 685.0.
// Compression, L = 150 every way, fy 345 (Annex E, F; 5.3.3):
//   Ney = π²·20000·98/150² = 859.75 kN (Nez 1512, Nex 33127); with Q = 1 λ0 = 1.0447,
//   χ = 0.6333, σ = χ fy = 21.848 kN/cm²; web h/tw = 271.6/5.1 = 53.25 > 1.49·√(E/fy) = 35.87:
//   bef = 1.92·0.51·√(E/σ)·(1 − 0.34/53.25·√(E/σ)) = 23.904 cm, Qa = (27.2 − (27.16 − 23.904)·0.51)/27.2
//   = 0.9389; flange 50.5/5.7 = 8.86 < 13.48: Qs = 1; Q = 0.9389, λ0 = 1.0123, χ = 0.6512,
//   NcRd = 0.6512·0.9389·27.2·34.5/1.10 = 521.6 kN.
// L 76.2 x 7.29, fy 250 (b/t = 12 < 12.73: Q = 1), principal axes Imin = A·rmin² = 21.01 cm⁴,
//   Imax = 2·51.2 − 21.01 = 81.39 cm⁴, r0² = Imax/A + rmin² + x0² = 17.658 cm², Nt = G·It/r0² = 543.8 kN:
//   L = 150: minor-axis flexure 184.4 kN governs over the flexural-torsional 380.6: NcRd = 124.6 kN;
//   L = 60: flexural-torsional (E.1.4) 518.2 kN governs over 1152: λ0 = 0.6695, NcRd = 175.0 kN;
//   tension: net 0.75·9.29·40/1.35 = 206.4 kN (one leg connected) governs over yield 211.1.
// U 152.4 x 12.2, fy 250, r0² = rx² + ry² + x0² = 45.147: minor-axis flexure 250.9 kN; about the
//   symmetry axis Nex = 4783.9 couples with Nez = 698.8 into 679.0 kN. L = 150 every way: 184.5 kN;
//   held along z (no minor-axis buckling): 277.2 kN.
// W 150 x 13.0, fy 250, L = 1110 every way (KL/r = 1110/2.22 = 500): Ney = π²·20000·82/1110²
//   = 13.137 kN, λ0 = 5.62, χ = 0.877/λ0², σ = χ fy = 0.694 kN/cm²; the web (27.5) is within
//   1.49·√(E/σ) = 252.9, so Qa = 1 and NcRd = 0.877·Ney/1.10 = 10.474 kN; tension 377.27 kN.
TEST_F(BwPerfis, ResistenciasAxiais) {
    struct Caso {
        const char* Perfil;
        float fy, fu, L, DestravadoZ, NSd, ResNMax, ResNMin, Esbeltez;
        int Forca;
    };
    const Caso casos[] = {
        {"W 310 21.0", 345, 450, 150, 150, -300.0f, 770.67f, -521.61f, 150 / 1.90f / 200, UNID_KN},
        {"W 310 21.0", 345, 450, 150, 150, -30000.0f, 77067.0f, -52161.0f, 150 / 1.90f / 200,
         UNID_KGF}, // 100 kgf/kN
        {"W 310 21.0", 250, 400, 150, 150, 400.0f, 618.18f, 0.0f, 150 / 1.90f / 300, UNID_KN},
        {"L 76.2 7.29", 250, 400, 150, 150, -100.0f, 206.44f, -124.61f, 150 / 1.504f / 200, UNID_KN},
        {"L 76.2 7.29", 250, 400, 60, 60, -100.0f, 206.44f, -175.02f, 60 / 1.504f / 200, UNID_KN},
        {"U 152.4 12.2", 250, 400, 150, 150, -100.0f, 0.0f, -184.48f, 150 / 1.361f / 200, UNID_KN},
        {"U 152.4 12.2", 250, 400, 150, 0, -100.0f, 0.0f, -277.15f, 150 / 5.944f / 200, UNID_KN},
        {"W 150 13.0", 250, 400, 1110, 1110, -5.0f, 377.27f, -10.474f, 1110 / 2.22f / 200, UNID_KN},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Perfil << " L " << c.L << " fy " << c.fy);
        S_ElementoCadeiaDimensionamento e = Elemento(c.Perfil, c.fy, c.fu, c.L);
        e.Dados.DestravadoZ = c.DestravadoZ;
        (c.NSd < 0 ? e.Dados.SolNMin : e.Dados.SolNMax) = c.NSd;
        ASSERT_EQ(b.Rodar(2, e, UNID_CM, c.Forca), 1);
        if (c.ResNMax != 0) {
            EXPECT_NEAR(e.Dados.ResNMax, c.ResNMax, std::fabs(c.ResNMax) * Tolerancia);
        }
        const float resistencia = c.NSd < 0 ? c.ResNMin : c.ResNMax;
        if (c.ResNMin != 0) {
            EXPECT_NEAR(e.Dados.ResNMin, c.ResNMin, std::fabs(c.ResNMin) * Tolerancia);
        }
        EXPECT_EQ(e.Dados.MascaraRazoes, 7);
        const float razao = std::fabs(c.NSd / resistencia); // no moment: H1 is N/NRd
        EXPECT_NEAR(e.Dados.Razoes[0], razao, razao * Tolerancia);
        EXPECT_NEAR(e.Dados.Razoes[1], c.Esbeltez, c.Esbeltez * Tolerancia);
    }
}

// Bending of a simply supported W 310 x 32.7, fy 250 (Annex G, Table G.1): compact flange
// (5.1 < 10.75) and web (41.1 < 106.3), so Lb = 0 gives Mpl/γa1 = 485.3·25/1.10 = 110.30 kN·m.
// FLT: λp = 49.78, λr = 162.93, Mr = 0.7·25·419.8 = 7346.5 kN·cm;
//   Lb = 2 m: λ = 93.90, Cb = 1: MRk = 12132.5 − 4786·(93.90 − 49.78)/113.15 = 10266 → 93.33 kN·m;
//             Cb = 1.3 lifts it past Mpl: 110.30 kN·m;
//   Lb = 6 m: λ = 281.7 > λr, Mcr = Cb·π²·E·Iy/Lb²·√(Cw/Iy·(1 + 0.039·It·Lb²/Cw)) = 3602.8 → 32.75 kN·m
//             (Cb not set counts as 1.0; Cb = 1.14: 37.34 kN·m; Cb = 3.4 counts as 3.0).
TEST_F(BwPerfis, MomentoResistenteComFlambagemLateral) {
    struct Caso {
        float Lb, Cb;
        int Comprimento, Forca;
        float Escala; // model moment unit per kN·m
        float MRd;    // kN·m
    };
    const Caso casos[] = {
        {0.0f, 1.0f, UNID_M, UNID_KN, 1.0f, 110.30f},   {2.0f, 1.0f, UNID_M, UNID_KN, 1.0f, 93.33f},
        {2.0f, 1.3f, UNID_M, UNID_KN, 1.0f, 110.30f},   {6.0f, 1.0f, UNID_M, UNID_KN, 1.0f, 32.75f},
        {6.0f, -1.0f, UNID_M, UNID_KN, 1.0f, 32.75f},   {6.0f, 1.14f, UNID_M, UNID_KN, 1.0f, 37.34f},
        {6.0f, 3.4f, UNID_M, UNID_KN, 1.0f, 98.26f}, // Cb stops at 3.0: 3·3602.8
        {600.0f, 1.0f, UNID_CM, UNID_KGF, 1e4f, 32.75f}, // kgf·cm: 100 kgf per kN, 100 cm per m
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "Lb " << c.Lb << " Cb " << c.Cb);
        const float escalaL = c.Comprimento == UNID_M ? 1.0f : 100.0f;
        S_ElementoCadeiaDimensionamento e = Elemento("W 310 32.7", 250, 400, 6.0f * escalaL);
        e.Dados.DestravadoLateral = c.Lb;
        e.Dados.Cb = c.Cb;
        e.Dados.SolMz = 30.0f * c.Escala;
        ASSERT_EQ(b.Rodar(5, e, c.Comprimento, c.Forca), 1);
        EXPECT_NEAR(e.Dados.ResMz / c.Escala, c.MRd, c.MRd * Tolerancia);
        EXPECT_NEAR(e.Dados.Razoes[0], 30.0f / c.MRd, 30.0f / c.MRd * Tolerancia);
    }
}

// Shear (5.4.3.1, 5.4.3.5; every web and flange here is stocky: Vpl/γa1 = 0.6·Aw·fy/1.10) and
// the other moments, braced (Lb = 0), fy 250, kN and m:
//   W 310 x 32.7: web Aw = 31.3·0.66 → 281.70 kN; flanges Aw = 2·10.2·1.08 → 300.44 kN;
//     minor axis min(Zy = 59.8, 1.5·Wy = 56.4)·25/1.10 = 12.818 kN·m (the 1.5 W limit of 5.4.2.2);
//   U 152.4 x 12.2: web 15.24·0.508 → 105.57; flanges 2·4.877·0.8712 → 115.88 kN;
//     major axis Zx 84.56·25/1.10 = 19.218 kN·m; minor min(16.17, 1.5·7.997)·25/1.10 = 2.726 kN·m;
//   L 76.2 x 7.29: one leg 7.62·0.635 → 65.98 kN each way; elastic Wx·fy/1.10 = 2.119 kN·m each way.
TEST_F(BwPerfis, CortanteEMomentosSemFlambagemLateral) {
    struct Caso {
        const char* Perfil;
        float ResVy, ResVz, ResMy, ResMz;
    };
    const Caso casos[] = {
        {"W 310 32.7", 281.70f, 300.44f, 12.818f, 110.30f},
        {"U 152.4 12.2", 105.57f, 115.88f, 2.7262f, 19.218f},
        {"L 76.2 7.29", 65.98f, 65.98f, 2.1191f, 2.1191f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Perfil);
        S_ElementoCadeiaDimensionamento e = Elemento(c.Perfil, 250, 400, 3.0f);
        e.Dados.DestravadoLateral = 0.0f;
        e.Dados.SolVy = 10.0f;
        ASSERT_EQ(b.Rodar(2, e, UNID_M, UNID_KN), 1);
        EXPECT_NEAR(e.Dados.ResVy, c.ResVy, c.ResVy * Tolerancia);
        EXPECT_NEAR(e.Dados.ResVz, c.ResVz, c.ResVz * Tolerancia);
        EXPECT_NEAR(e.Dados.ResMy, c.ResMy, c.ResMy * Tolerancia);
        EXPECT_NEAR(e.Dados.ResMz, c.ResMz, c.ResMz * Tolerancia);
    }
}

// Combined forces (5.5.1.2) on a W 250 x 38.5, fy 250, L = 3 m every way, Cb 1:
//   NtRd = 49.6·25/1.10 = 1127.3 kN; Ney = 1302.8 kN, λ0 = 0.9756, χ = 0.6714, NcRd = 756.9 kN;
//   Lb = 300: λ = 86.7 between λp 49.78 and λr 168.74: MRd = 10398.7 kN·cm = 103.99 kN·m.
//   N = +100, Mz = 50: n = 0.0887 < 0.2: 0.0887/2 + 50/103.99 = 0.5252;
//   N = −400, Mz = 50, Cm 0.6: n = 0.5285, B1 = max(1, 0.6/(1 − 400/13284)) = 1: 0.5285 + 8/9·0.4808 = 0.9559;
//   the same with Cm 1.0: B1 = 1/(1 − 400/13284) = 1.0310: 0.9692.
TEST_F(BwPerfis, InteracaoDeForcaAxialEMomento) {
    struct Caso {
        float N, Cm, Razao;
    };
    const Caso casos[] = {{100.0f, 0.6f, 0.5252f}, {-400.0f, 0.6f, 0.9559f}, {-400.0f, 1.0f, 0.9692f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "N " << c.N << " Cm " << c.Cm);
        S_ElementoCadeiaDimensionamento e = Elemento("W 250 38.5", 250, 400, 3.0f);
        (c.N > 0 ? e.Dados.SolNMax : e.Dados.SolNMin) = c.N;
        e.Dados.SolMz = 50.0f;
        e.Dados.Cb = 1.0f;
        e.Dados.Cmz = c.Cm;
        ASSERT_EQ(b.Rodar(2, e, UNID_M, UNID_KN), 1);
        EXPECT_NEAR(e.Dados.Razoes[0], c.Razao, c.Razao * Tolerancia);
    }
}

// The cap is kept for a member that cannot be checked, so that the host can tell it from an
// overstressed one. W 150 x 13.0, fy 250: in tension NtRd = min(Ag fy / 1.10, Ct Ag fu / 1.35)
// = min(16.6 25 / 1.10, 0.85 16.6 40 / 1.35) = 377.27 kN, so 50000 kN gives 132.53, above the
// cap; in compression over 6 m with a moment about the major axis, Ne = pi2 20000 635 / 600^2
// = 348.2 kN is below 400 kN: the member is unstable and its ratio is the cap.
TEST_F(BwPerfis, RazaoNoLimiteSoParaMembroInstavel) {
    struct Caso {
        float N, Mz, L;
        float Razao;
        bool limite;
    };
    const Caso casos[] = {{50000.0f, 0.0f, 3.0f, 132.53f, false},
                          {-400.0f, 1.0f, 6.0f, RazaoInstavelPerfis, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "N " << c.N);
        S_ElementoCadeiaDimensionamento e = Elemento("W 150 13.0", 250, 400, c.L);
        (c.N > 0 ? e.Dados.SolNMax : e.Dados.SolNMin) = c.N;
        e.Dados.SolMz = c.Mz;
        e.Dados.Cb = 1.0f;
        e.Dados.Cmz = 1.0f;
        ASSERT_EQ(b.Rodar(2, e, UNID_M, UNID_KN), 1);
        ASSERT_EQ(e.Dados.MascaraRazoes & RazaoPerfisInteracao, RazaoPerfisInteracao);
        EXPECT_NEAR(e.Dados.Razoes[0], c.Razao, c.Razao * Tolerancia);
        EXPECT_EQ(e.Dados.Razoes[0] == RazaoInstavelPerfis, c.limite);
    }
}

// With per-combination entries each combination is checked with its own forces: the largest
// compression and the largest moment come from different combinations, so the worst is
// 400/756.9 = 0.5285, not the 0.9559 of the envelope; the chain's next record (without
// entries) is checked with its envelope.
TEST_F(BwPerfis, CombinacoesVerificadasUmaAUma) {
    S_EsforcosCombinacao esforcos[2] = {};
    esforcos[0].NMin = -400.0f;
    esforcos[1].Mz = 50.0f;
    S_ElementoCadeiaDimensionamento primeiro = Elemento("W 250 38.5", 250, 400, 3.0f);
    S_ElementoCadeiaDimensionamento segundo = primeiro;
    for (S_ElementoCadeiaDimensionamento* e : {&primeiro, &segundo}) {
        e->Dados.SolNMin = -400.0f;
        e->Dados.SolMz = 50.0f;
        e->Dados.Cb = 1.0f;
        e->Dados.Cmz = 0.6f;
    }
    primeiro.Esforcos = esforcos;
    primeiro.NumeroEsforcos = 2;
    primeiro.Proximo = &segundo;
    ASSERT_EQ(b.Rodar(5, primeiro, UNID_M, UNID_KN), 2);
    EXPECT_NEAR(primeiro.Dados.Razoes[0], 0.5285f, 0.5285f * Tolerancia);
    EXPECT_NEAR(segundo.Dados.Razoes[0], 0.9559f, 0.9559f * Tolerancia);
}

// Shear of each combination (5.4.3.1), W 150 x 13.0, fy 250, a 10 cm cantilever: along the web
// Aw = d·tw = 14.8·0.43, λ = 27.5 < 1.10·√(5·E/fy) = 69.6, VRd = 0.6·6.364·25/1.10 = 86.78 kN;
// along the flanges Aw = 2·10·0.49, VRd = 0.6·9.8·25/1.10 = 133.64 kN. The tip load 104.14 kN
// gives VSd/VRd = 1.200 with M = 10.41 kN·m, 0.475 of MRd = 96.4·25/1.10 = 21.91 kN·m; another
// combination's 66.82 kN along the flanges gives 0.500. In mode 6 the next lighter W, whose web
// carries it, is W 200 x 15.0 (VRd = 0.6·20.0·0.43·25/1.10 = 117.27 kN: 0.888).
TEST_F(BwPerfis, CortanteDeCadaCombinacao) {
    const struct {
        int Modo;
        const char* Perfil;
        float Cortante; // shear ratio
    } casos[] = {{2, "W 150 13.0", 1.200f}, {6, "W 200 15.0", 104.14f / 117.27f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Modo);
        S_EsforcosCombinacao esforcos[2] = {};
        esforcos[0].Vy = -104.14f;
        esforcos[0].Mz = 10.414f;
        esforcos[1].Vz = 66.82f;
        S_ElementoCadeiaDimensionamento e = Elemento("W 150 13.0", 250, 400, 0.1f);
        e.Esforcos = esforcos;
        e.NumeroEsforcos = 2;
        ASSERT_EQ(b.Rodar(c.Modo, e, UNID_M, UNID_KN), 1);
        EXPECT_EQ(Perfil(e.Dados), c.Perfil);
        ASSERT_EQ(e.Dados.MascaraRazoes, 7);
        EXPECT_NEAR(e.Dados.Razoes[2], c.Cortante, c.Cortante * Tolerancia);
        if (c.Modo == 2) {
            EXPECT_NEAR(e.Dados.ResVy, 86.78f, 86.78f * Tolerancia);
            EXPECT_NEAR(e.Dados.ResVz, 133.64f, 133.64f * Tolerancia);
            EXPECT_NEAR(e.Dados.Razoes[0], 0.475f, 0.475f * Tolerancia);
        }
    }
}

// Mode 6 takes the lightest W whose largest ratio is within the accepted one. Mz = 60 kN·m,
// Lb = 0, fy 250: MRd = Zx·25/1.10 needs Zx >= 264 cm³ for 1.0 (W 310 x 21.0, Zx 291.9) and
// >= 330 cm³ for 0.8 (W 310 x 23.8, Zx 333.2; the lighter W 250 x 22.3 has 267.7). A moment
// no W carries keeps the profile and counts the record as failing.
TEST_F(BwPerfis, EscolheOPerfilMaisLeveQuePassa) {
    struct Caso {
        float Mz;
        double Aceita;
        const char* Esperado;
        float Area;
        int Reprovados;
    };
    const Caso casos[] = {
        {60.0f, 1.0, "W 310 21.0", 27.2f, 0},
        {60.0f, 0.8, "W 310 23.8", 30.7f, 0},
        {60000.0f, 1.0, "W 150 37.1", 47.8f, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Esperado);
        S_ElementoCadeiaDimensionamento e = Elemento("W 150 37.1", 250, 400, 5.0f);
        e.Dados.DestravadoLateral = 0.0f;
        e.Dados.SolMz = c.Mz;
        e.Dados.SolVy = 10.0f;
        b.Rodar(6, e, UNID_M, UNID_KN, c.Aceita);
        EXPECT_EQ(Perfil(e.Dados), c.Esperado);
        EXPECT_NEAR(e.Dados.Area, c.Area, 0.01f);
        EXPECT_GT(e.Dados.MascaraRazoes, 0);
        EXPECT_EQ(b.Var(12), c.Reprovados);
    }
}

// A record that cannot be checked is left not designed, whatever an earlier run left in it,
// and keeps its section values; the rest of the chain is designed all the same.
TEST_F(BwPerfis, RegistroQueNaoPodeSerVerificado) {
    struct Caso {
        const char* Nome;
        const char* Perfil;
        float fy, Comprimento;
        int Modo;
        float SolMz = 0.0f;
    };
    const Caso casos[] = {
        {"perfil fora do catálogo", "W 999 1.0", 250, 3.0f, 2},
        {"sem perfil", "Não definido", 250, 3.0f, 5},
        {"perfil fora do catálogo na escolha", "X 100 10", 250, 3.0f, 6},
        {"comprimento nulo", "W 250 38.5", 250, 0.0f, 2},
        {"comprimento não definido", "W 250 38.5", 250, -1.0f, 2},
        {"aço fora da norma", "W 250 38.5", 600, 3.0f, 2},
        {"momento que não é número", "W 250 38.5", 250, 3.0f, 2, std::nanf("")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        S_ElementoCadeiaDimensionamento e = Elemento(c.Perfil, c.fy, c.fy * 1.5f, c.Comprimento);
        e.Dados.SolNMin = -10.0f;
        e.Dados.MascaraRazoes = 3;
        e.Dados.Razoes[0] = 0.5f;
        e.Dados.ResNMin = -100.0f;
        e.Dados.SolMz = c.SolMz;
        S_ElementoCadeiaDimensionamento bom = Elemento("W 250 38.5", 250, 400, 3.0f);
        e.Proximo = &bom;
        EXPECT_EQ(b.Rodar(c.Modo, e, UNID_M, UNID_KN), 1);
        EXPECT_EQ(e.Dados.MascaraRazoes, 0);
        EXPECT_EQ(e.Dados.Razoes[0], 0.0f);
        EXPECT_EQ(e.Dados.ResNMin, 0.0f);
        EXPECT_EQ(Perfil(e.Dados), c.Perfil);
        if (std::string(c.Perfil) != "W 250 38.5") {
            EXPECT_EQ(e.Dados.Area, 1.0f);
        }
        EXPECT_GT(bom.Dados.MascaraRazoes, 0);
    }
    // Units the library does not know: nothing is designed and the call says so.
    S_ElementoCadeiaDimensionamento e = Elemento("W 250 38.5", 250, 400, 3.0f);
    EXPECT_EQ(b.Rodar(2, e, UNID_M, UNID_MPA), -1);
    EXPECT_EQ(e.Dados.MascaraRazoes, 0);
}

TEST_F(BwPerfis, DimensoesOrientacaoEDescricao) {
    float dim[5];
    EXPECT_EQ(b.Explodir("ILAM 76.2 8.45", dim), 1);
    const float esperado[5] = {76.2f, 59.18f, 4.32f, 6.60f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(dim[i], esperado[i], 0.01f) << i;
    EXPECT_EQ(b.Explodir("U 152.4 12.2", dim), 1);
    EXPECT_NEAR(dim[4], 13.0f, 0.05f); // web back to centroid, 0.512 in
    EXPECT_EQ(b.Explodir("W 999 1.0", dim), 0);
    EXPECT_EQ(dim[0], 0.0f);

    struct Caso {
        const char* Perfil;
        int Giro, Resposta;
        float Iy = 1.0f, Iz = 1.0f;
    };
    for (const Caso& c :
         {Caso{"W 200 15.0", 0, 1}, Caso{"W 200 15.0", 1, 0}, Caso{"W 200 15.0", 2, 1},
          Caso{"U 203.2 17.1", -1, 0}, Caso{"L 76.2 7.29", 1, 0}, Caso{"W 310 52.0", 0, 1, 11909.0f, 1026.0f},
          Caso{"W 310 52.0", 1, 0, 1026.0f, 11909.0f}}) {
        S_DadosDimensionamento d = DadosDimensionamentoPadrao();
        std::strncpy(d.Perfil, c.Perfil, sizeof d.Perfil - 1);
        d.GiroPerfil = c.Giro;
        d.Iy = c.Iy;
        d.Iz = c.Iz;
        EXPECT_EQ(b.Orientacao(&d), c.Resposta) << c.Perfil << " " << c.Giro;
    }

    std::vector<char> texto(3072, 'x');
    EXPECT_EQ(b.Miniatura("w 150 x 13", texto.data()), 1);
    EXPECT_NE(std::string(texto.data()).find("W 150 13.0"), std::string::npos);
    EXPECT_EQ(b.Miniatura("nada", texto.data()), 0);
    EXPECT_EQ(texto[0], '\0');
}

// A copy of the library in a folder of its own, beside the given catalogue text.
struct CopiaBiblioteca {
    fs::path Pasta = CriarPastaTemporaria("bwperfis");
    std::unique_ptr<Entradas> E;
    explicit CopiaBiblioteca(const std::string* catalogo) {
        fs::copy_file(QM_BWPERFIS, Pasta / "bwPerfis.so");
        if (catalogo) std::ofstream(Pasta / "catalogo.txt", std::ios::binary) << *catalogo;
        E = std::make_unique<Entradas>((Pasta / "bwPerfis.so").string());
    }
    ~CopiaBiblioteca() {
        if (E && E->Handle) dlclose(E->Handle);
        std::error_code erro;
        fs::remove_all(Pasta, erro);
    }
};

const std::string LinhaW = "I;W 150 13.0;148;100;4.3;4.9;118.2;16.6;635;85.8;96.4;6.18;82;16.4;25.5;2.22;1.72;4181;13;0;0;2.22\n";

// A missing or damaged catalogue designs nothing and says why; the library keeps running, and
// a catalogue put right is read by the next call.
TEST(BwPerfisCatalogo, CatalogoAusenteOuDanificado) {
    struct Caso {
        const char* Nome;
        bool Existe;
        std::string Conteudo;
        const char* Motivo;
    };
    std::string semCampo = LinhaW;
    semCampo.erase(semCampo.rfind(';'));
    std::string virgula = LinhaW;
    virgula.replace(virgula.find("16.6"), 4, "16,6");
    std::string areaNula = LinhaW;
    areaNula.replace(areaNula.find("16.6"), 4, "0");
    const Caso casos[] = {
        {"ausente", false, "", "não encontrado"},
        {"vazio", true, "# só o cabeçalho\n", "vazio"},
        {"linha incompleta", true, "# cabeçalho\n" + LinhaW + semCampo + "\n", "linha 3"},
        {"número ilegível", true, virgula, "linha 1"},
        {"área nula", true, areaNula, "linha 1"},
        {"perfil repetido", true, LinhaW + LinhaW, "repetido"},
        {"tipo desconhecido", true, "Z" + LinhaW.substr(1), "tipo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        CopiaBiblioteca copia(c.Existe ? &c.Conteudo : nullptr);
        const Entradas& e = *copia.E;
        ASSERT_TRUE(e.Completas()) << dlerror();
        S_ElementoCadeiaDimensionamento el = Elemento("W 150 13.0", 250, 400, 2.0f);
        el.Dados.MascaraRazoes = 3;
        EXPECT_EQ(e.Rodar(2, el, UNID_M, UNID_KN), -1);
        EXPECT_EQ(el.Dados.MascaraRazoes, 0);
        EXPECT_EQ(el.Dados.Area, 1.0f);
        EXPECT_EQ(e.Var(11), 0);
        EXPECT_EQ(e.Var(12), 1);
        std::vector<char> texto(3072);
        EXPECT_EQ(e.Miniatura("W 150 13.0", texto.data()), 0);
        EXPECT_NE(std::string(texto.data()).find(c.Motivo), std::string::npos) << texto.data();

        std::ofstream(copia.Pasta / "catalogo.txt", std::ios::binary) << LinhaW;
        EXPECT_EQ(e.Rodar(2, el, UNID_M, UNID_KN), 1);
        EXPECT_EQ(e.Var(11), 1);
        EXPECT_NEAR(el.Dados.Area, 16.6f, 0.001f);
    }
}

} // namespace
