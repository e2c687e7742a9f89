// The data a connection hands to the design program: the per-type name=value keys from its
// bars, the steel parts from the bars' grades and the design forces of one combination.
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "C_Ligacao.h"
#include "ConexoesGeometria.h"
#include "ContextoGlobal.h"
#include "FormatarValor.h"
#include "OperacoesHost.h"
#include "U_unidades.h"
#include "Texto.h"

namespace {

std::string Valor(double v) {
    return FormatarValor(v);
}

double Graus(double radianos) {
    return std::fabs(radianos * 180.0 / std::numbers::pi);
}
// Folds an angle between two bars into 0 to 90 degrees, so it does not matter which way the chord
// bar leaves the node: 120 becomes 60, while 45 and 90 stay.
double Dobrado(double graus) {
    return graus > 90.0 ? 180.0 - graus : graus;
}

// Area of the bar's section in cm², general form with up to 15 significant digits.
std::string AreaCm2(const CLinha& b) {
    // The area unit is named by adding 2 to the length unit's text, as cm gives cm2.
    const std::string de = UnidadeParaTexto(UnidadeComprimentoAtual) + "2";
    const double a = static_cast<double>(ConverterUnidades("", de, "", "cm2", b.Dimensionamento->Area));
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.15g", a);
    return texto;
}

bool ModeloTrelica() {
    // Starts at 0, so a host that writes no answer counts as a model that is not a truss.
    std::int32_t trelica = 0;
    ContextoGlobal().HostOperacao.Executar(0, OP_MODELO_TRELICA | OP_LEITURA, &trelica);
    return trelica == 1;
}

// Number of the bits 2, 4 and 8 set in a truss-node variant.
int Membros(std::int32_t variante) {
    // The mask 14 is 8 + 4 + 2, so bit 1 does not count: variants 6 and 7 both give 2, and variant
    // 14 gives 3.
    return std::popcount(static_cast<unsigned>(variante) & 14u);
}

} // namespace

// The part must already be in Registro.Acos, from MontarAcos or from a loaded file. With a null
// bar or an unknown name nothing changes.
void CLigacao::AtribuirAco(std::string_view nome, const CLinha* barra) {
    if (!barra) return;
    for (EST_aco& a : Registro.Acos) {
        if (!plat::IguaisSemCaixa(a.Nome, nome)) continue;
        a.Tipo = std::string(NomeAco(*barra));
        a.fy = barra->Dimensionamento->ValorAco1;
        a.fu = barra->Dimensionamento->ValorAco2;
        return;
    }
}

// Each key goes through DefinirValor, so running this again updates lines in place. Keys that the
// current type and variant do not write stay in Dados as they were. A missing bar skips its
// profile and steel, and an angle that needs it is taken as 0.
void CLigacao::DadosTipo() {
    plat::ListaTextos& d = Registro.Dados;
    const auto definir = [&d](std::string_view nome, std::string_view valor) {
        EST_ligacao::DefinirValor(d, nome, valor);
    };
    const int n = NumeroBarras();
    // Slots outside the leading filled ones give null, which lets the branches below ask for
    // computed slots without checking them first.
    const auto barra = [&](int slot) -> const CLinha* { return slot >= 0 && slot < n ? Barras[slot] : nullptr; };
    const auto perfil = [&](std::string_view chave, int slot) {
        if (const CLinha* b = barra(slot)) definir(chave, NomePerfil(*b));
    };
    const auto angulo = [&](int a, int b) {
        const CLinha* x = barra(a);
        const CLinha* y = barra(b);
        // Both directions are taken with reference to the central node, so the order in which a
        // bar's end nodes were drawn does not decide the angle.
        return x && y ? Graus(Angulo(DirecaoDe(*x, NoCentral), DirecaoDe(*y, NoCentral))) : 0.0;
    };
    const auto aco = [&](std::string_view nome, int slot) { AtribuirAco(nome, barra(slot)); };
    const int v = Registro.Variante;

    switch (Registro.Tipo) {
    case 7: {
        // The lower of the two column bars (by its far end) gives the column's profile.
        const auto longe = [&](int slot) {
            // A missing bar counts as infinitely high, so a column bar that exists wins the
            // comparison.
            const CLinha* b = barra(slot);
            if (!b) return INFINITY;
            return b->NoInicial == NoCentral ? b->NoFinal->Z : b->NoInicial->Z;
        };
        // With far ends at Z 0 in slot 1 and Z 600 in slot 2, slot 1 is chosen. Equal heights
        // choose slot 2, and the uses below fall back to slot 1 when the chosen slot is empty.
        const int pilar = longe(1) < longe(2) ? 1 : 2;
        perfil("perfil_viga", 0);
        perfil("perfil_pilar", barra(pilar) ? pilar : 1);
        definir("alfa", Valor(angulo(0, barra(pilar) ? pilar : 1)));
        aco("Viga", 0);
        aco("Pilar", 1);
        break;
    }
    case 6:
    case 10:
    case 50:
        perfil("perfil_viga", 0);
        perfil("perfil_pilar", 1);
        definir("alfa", Valor(angulo(0, 1)));
        aco("Viga", 0);
        aco("Pilar", 1);
        break;
    case 13:
        aco("Viga1", 0);
        perfil("perfil_viga1", 0);
        // Variant 3 has a second beam in slot 1, which moves the column to slot 2. In other
        // variants the column is in slot 1. ValidarVigaPilar picks the column by the same rule, so
        // the two must change together.
        if (v == 3) {
            definir("viga2", "true");
            perfil("perfil_viga2", 1);
            aco("Viga2", 1);
            perfil("perfil_pilar", 2);
            aco("Pilar", 2);
            definir("alfa", Valor(angulo(0, 2)));
            definir("beta", Valor(angulo(1, 2)));
        } else {
            definir("viga2", "false");
            perfil("perfil_pilar", 1);
            aco("Pilar", 1);
            definir("alfa", Valor(angulo(0, 1)));
        }
        break;
    case 51:
        perfil("perfil_viga", 0);
        aco("Viga", 0);
        perfil("perfil_viga_apoio", 1);
        aco("Viga de apoio", 1);
        break;
    case 3:
        perfil("perfil_viga", 0);
        // Variants 3 and 7 rest the beam on a column, the others on a supporting beam. Slot 1
        // holds the support in both cases; only the key and the part name differ.
        if (v == 3 || v == 7) {
            perfil("perfil_pilar", 1);
            aco("Pilar", 1);
        } else {
            perfil("perfil_viga_apoio", 1);
            aco("Viga de apoio", 1);
        }
        definir("alfa", Valor(angulo(0, 1)));
        aco("Viga", 0);
        if (v == 7) {
            definir("cbx_vv", "false");
            definir("cbx_alma", "false");
        } else if (v == 3) {
            definir("cbx_vv", "false");
            definir("cbx_alma", "true");
        } else {
            definir("cbx_vv", "true");
        }
        break;
    case 21:
    case 23:
        perfil("perfil_pilar", 0);
        aco("Pilar", 0);
        break;
    case 22:
        perfil("perfil_pilar", 0);
        aco("Coluna", 0);
        break;
    case 11:
    case 41: {
        // The chord counts as one element however many bars it has, and the remaining bars are its
        // extra pieces. Variant 14 with 5 bars gives m = 1 + 3 = 4 and nbanzo = 5 - 4 + 1 = 2, so
        // the web members begin at slot 2.
        const int m = 1 + Membros(v);
        definir("nelementos", std::to_string(m));
        definir("nbanzo", std::to_string(n - m + 1));
        perfil("perfil_banzo", 0);
        aco("Banzo", 0);
        int proximo = n - m + 1;
        // Web members follow the chord bars in the order of bits 2, 4, 8. A member whose bit is
        // clear takes no slot, so the next one moves up.
        if ((v & 2) && barra(proximo)) {
            perfil("perfil_montante", proximo);
            aco("Montante", proximo);
            definir("teta3", Valor(angulo(proximo, 0)));
            ++proximo;
        }
        if ((v & 4) && barra(proximo)) {
            perfil("perfil_diag1", proximo);
            aco("Diagonal 1", proximo);
            definir("teta1", Valor(Dobrado(angulo(proximo, 0))));
            ++proximo;
        }
        if ((v & 8) && barra(proximo)) {
            perfil("perfil_diag2", proximo);
            aco("Diagonal 2", proximo);
            definir("teta2", Valor(Dobrado(angulo(proximo, 0))));
        }
        break;
    }
    case 2: {
        // Bars the variant needs with a chord of one bar: a chord and two diagonals up to variant
        // 2, one more for the vertical in variant 3, and two bars otherwise. PreencherEsforcos and
        // ValidarNoTrelica repeat this table and must stay equal to it.
        const int s = v < 3 ? 3 : v == 3 ? 4 : 2;
        definir("nelementos", std::to_string(s));
        definir("nbanzo", std::to_string(n - s + 1));
        definir("tipolig", std::to_string(v));
        const auto membro = [&](int slot, const char* sufixo, const char* nomeAco) {
            const CLinha* b = barra(slot);
            // The false answer makes the diagonal helper skip the angle of a bar that is not
            // there.
            if (!b) return false;
            definir(std::string("perfil_") + sufixo, NomePerfil(*b));
            definir(std::string("area_") + sufixo, AreaCm2(*b));
            aco(nomeAco, slot);
            return true;
        };
        const auto banzo = [&] { membro(0, "banzo", "Banzo"); };
        const auto diagonal = [&](int slot, int qual, int referencia) {
            if (!membro(slot, qual == 1 ? "diag1" : "diag2", qual == 1 ? "Diagonal 1" : "Diagonal 2")) return;
            if (barra(referencia))
                definir(qual == 1 ? "teta1" : "teta2", Valor(Dobrado(angulo(slot, referencia))));
        };
        // Diagonals are counted from the end, so a chord of one or two bars needs no separate
        // case: 3 bars put them in slots 1 and 2, 4 bars in slots 2 and 3.
        if (v >= 0 && v <= 2) {
            banzo();
            diagonal(n - 2, 1, 0);
            diagonal(n - 1, 2, 0);
        } else if (v == 3) {
            banzo();
            // With 5 bars the vertical is in slot 2 and the diagonals in slots 3 and 4.
            membro(n - 3, "montante", "Montante");
            diagonal(n - 2, 1, 0);
            diagonal(n - 1, 2, 0);
        } else if (v == 4) {
            // This variant has no chord bar, so the single angle is the one between the two
            // diagonals.
            membro(0, "diag1", "Diagonal 1");
            membro(1, "diag2", "Diagonal 2");
            if (barra(0) && barra(1)) definir("teta1", Valor(Dobrado(angulo(0, 1))));
        } else if (v == 5) {
            banzo();
            diagonal(n - 1, 1, 0);
        }
        break;
    }
    default: break;
    }
}

// The index only picks the hypothesis to fill; the forces come from whatever the bars hold in
// Resultados at that moment, so the results of combination c must be loaded first.
// AjustarHipoteses must have made the entry, since an index out of range writes nothing.
void CLigacao::PreencherEsforcos(int c) {
    if (c < 0 || c >= static_cast<int>(Registro.Hipoteses.size())) return;
    plat::ListaTextos& f = Registro.Hipoteses[static_cast<std::size_t>(c)].Esforcos;
    const auto definir = [&f](std::string_view nome, double valor) { EST_ligacao::DefinirValor(f, nome, Valor(valor)); };
    const int n = NumeroBarras();
    const int tipo = Registro.Tipo;
    // The host is asked only for the truss-node types; for the others the layout with moments is
    // assumed.
    const bool trelica = (tipo == 2 || tipo == 11 || tipo == 41) && ModeloTrelica();

    // The values of the bar's end at the central node.
    struct Ponta {
        double N = 0, Vy = 0, Vz = 0, My = 0, Mz = 0;
        bool Inicio = true;
        int Giro = 0;
    };
    const auto ponta = [&](int slot) {
        Ponta p;
        const CLinha* b = slot >= 0 && slot < n ? Barras[slot] : nullptr;
        // An absent bar yields zeros, so the nvm helper still writes its keys, with value 0.
        if (!b) return p;
        p.Inicio = b->NoInicial == NoCentral;
        p.Giro = b->Dimensionamento->GiroPerfil;
        const float* r = b->Resultados;
        if (trelica) {
            // Three values per bar end and no moments in such a model.
            const int e = p.Inicio ? 0 : 3;
            p.N = r[e];
            p.Vy = r[e + 1];
            p.Vz = r[e + 2];
            return p;
        }
        // Six values per end: the start uses 0 to 5 and the final end 6 to 11. For a bar ending at
        // the node, My is r[10] and Mz is r[11]; the value at e + 3 is not used.
        const int e = p.Inicio ? 0 : 6;
        p.N = r[e];
        p.Vy = r[e + 1];
        p.Vz = r[e + 2];
        p.My = r[e + 4];
        p.Mz = r[e + 5];
        return p;
    };
    const auto nvm = [&](int slot, const char* chaveN, const char* chaveV, const char* chaveM) {
        // Only magnitudes are handed over here, so the sign of the force or the side of the moment
        // is lost. A null moment key leaves the moment out.
        const Ponta p = ponta(slot);
        definir(chaveN, std::fabs(p.N));
        definir(chaveV, std::fabs(p.Vz));
        if (chaveM) definir(chaveM, std::fabs(p.My));
    };
    const int v = Registro.Variante;

    switch (tipo) {
    case 7:
        // The key numbers do not follow the slots: 1 is the column bar in slot 1, 2 the beam in
        // slot 0, and 3 the column bar in slot 2.
        nvm(1, "NSd1", "VSd1", "MSd1");
        nvm(0, "NSd2", "VSd2", "MSd2");
        nvm(2, "NSd3", "VSd3", "MSd3");
        break;
    case 21:
    case 22:
    case 23: {
        const Ponta p = ponta(0);
        // A profile turned to a position other than 0 or 2 swaps its axes, so with GiroPerfil 1
        // the shear is read from Vy and the moment from Mz.
        const bool girado = !(p.Giro == 0 || p.Giro == 2);
        // The axial force keeps its sign. It is negated at the bar's final end, so -50 at a start
        // and 50 at a final end both give -50.
        definir("NSd1", p.Inicio ? p.N : -p.N);
        definir("VSd1", std::fabs(girado ? p.Vy : p.Vz));
        if (tipo != 21) definir("MSd1", std::fabs(girado ? p.Mz : p.My));
        break;
    }
    case 3:
    case 10:
    case 50:
    case 51: nvm(0, "NSd1", "VSd1", nullptr); break;
    case 6:
    case 12: nvm(0, "NSd1", "VSd1", "MSd1"); break;
    case 13:
        nvm(0, "NSd1", "VSd1", "MSd1");
        if (v == 3) nvm(1, "NSd2", "VSd2", "MSd2");
        break;
    case 11:
    case 41: {
        const bool abs = tipo == 41;
        const auto normal = [&](int slot, const char* chave) {
            const double valor = ponta(slot).N;
            // Type 41 takes magnitudes and type 11 signed forces, and their web members have
            // different key names.
            definir(chave, abs ? std::fabs(valor) : valor);
        };
        const int m = 1 + Membros(v);
        normal(0, "NOA");
        int proximo = 1;
        // More bars than elements means the chord has a second bar in slot 1. Variant 14 with 5
        // bars reads the chord from slots 0 and 1 and the members from 2, 3 and 4; with 4 bars the
        // members start at slot 1.
        if (n > m) {
            normal(1, "NOB");
            proximo = 2;
        }
        const char* chaves[3] = {abs ? "NSdm" : "Nm", abs ? "NSd1" : "N1", abs ? "NSd2" : "N2"};
        const int bits[3] = {2, 4, 8};
        for (int i = 0; i < 3; ++i)
            if (v & bits[i]) {
                if (proximo < n) normal(proximo, chaves[i]);
                ++proximo;
            }
        break;
    }
    case 2: {
        const int s = v < 3 ? 3 : v == 3 ? 4 : 2;
        const auto par = [&](int slot, const char* chaveN, const char* chaveM) {
            // An absent slot writes no key at all here, so a value from an earlier fill stays in
            // the list.
            if (slot < 0 || slot >= n) return;
            const Ponta p = ponta(slot);
            definir(chaveN, p.N);
            definir(chaveM, std::fabs(p.My));
        };
        if (v >= 0 && v <= 3) {
            par(0, "NSdB", "MipoB");
            int proximo = 1;
            if (n > s) {
                par(1, "NSdopB", "MipopB");
                proximo = 2;
            }
            // The counter moves on after each member: variant 3 with 5 bars reads the vertical
            // from slot 2 and the diagonals from 3 and 4, and with 4 bars from 1, 2 and 3.
            if (v == 3) par(proximo++, "NSdM", "MipM");
            par(proximo++, "NSd1", "Mip1");
            par(proximo, "NSd2", "Mip2");
        } else if (v == 4) {
            par(0, "NSd1", "Mip1");
            par(1, "NSd2", "Mip2");
        } else if (v == 5) {
            par(0, "NSdB", "MipoB");
            // A third bar means the chord has two pieces; the diagonal is the last bar either way.
            if (n > 2) par(1, "NSdopB", "MipopB");
            par(n - 1, "NSd1", "Mip1");
        }
        break;
    }
    default: break;
    }
}
