#include "C_Travamentos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "C_Math.h"
#include "C_Modelo.h"
#include "El_eixoslocais.h"
#include "U_unidades.h"

namespace {

CPonto* OutraPonta(const CLinha& barra, const CPonto* no) {
    return barra.NoInicial == no ? barra.NoFinal : barra.NoInicial;
}

double Graus(double ax, double ay, double az, double bx, double by, double bz) {
    return AnguloEntreVetores3D(ax, ay, az, bx, by, bz) * 180.0 / std::numbers::pi;
}

// A length from one unit to the model's.
double ParaUnidadeModelo(double valor, const char* unidade) {
    return static_cast<double>(
        ConverterUnidades("", unidade, "", UnidadeParaTexto(UnidadeComprimentoAtual), valor));
}

// The axes' tolerance, 5 mm in the model's unit: asked once per bar and node, and converting by
// the units' names costs more than the bracing test itself on a large model.
double CincoMm() {
    thread_local std::int16_t unidade = -1;
    thread_local double valor = 0.0;
    if (unidade != UnidadeComprimentoAtual) valor = ParaUnidadeModelo(5.0, "mm"), unidade = UnidadeComprimentoAtual;
    return valor;
}

} // namespace

// A line in the message window: through the host when bound, else the model's writer.
void CTravamentos::Mensagem(const std::string& texto) const {
    std::string linha = texto;
    if (Operacao.Executar(0, OP_MENSAGEM, linha.data())) return;
    if (Modelo) EscreverMensagem(Modelo->Mensagem, texto);
}

int CTravamentos::ReconstruirAdjacencia() {
    BarrasPorNo.clear();
    if (!Geometria) return 0;
    for (int i = 0; i < Geometria->Barras.Count(); ++i)
        if (CEntidade* e = Geometria->Barras.Item(i)) e->Aux = e->Numero = i;
    for (int i = 0; i < Geometria->Nos.Count(); ++i)
        if (CEntidade* e = Geometria->Nos.Item(i)) e->Aux = e->Numero = i;
    BarrasPorNo = MontarAdjacencia(Geometria->Barras, Geometria->Nos);
    return static_cast<int>(BarrasPorNo.size());
}

void CTravamentos::Reconstruir() {
    LimparAdjacencia();
    ReconstruirAdjacencia();
    VerificarCombinadas(false);
    CalcularTravamentos();
    LerSolicitacoesDimensionamento();
}

void CTravamentos::CalcularTravamentos() {
    LimparTravamentos();
    if (!Modelo || !Modelo->Opcoes.TravamentoAutomatico) return;
    for (int n = 0; n < static_cast<int>(BarrasPorNo.size()); ++n)
        TravamentosNo(n);
}

void CTravamentos::LimparTravamentos() {
    if (!Geometria) return;
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        b->TravadoInicioY = b->TravadoInicioZ = b->TravadoFimY = b->TravadoFimZ = 0;
        b->CompDestravado1 = b->CompDestravado2 = b->CompDestravado3 = -1.0;
    }
}

void CTravamentos::TravamentosNo(int n) {
    if (!Geometria || n < 0 || n >= static_cast<int>(BarrasPorNo.size())) return;
    const ListaBarras& barras = BarrasPorNo[n];
    const CPonto* no = Geometria->Nos.No(n);
    if (!no || barras.size() < 2) return;
    const double tol = Modelo ? Modelo->Opcoes.AnguloTravamento : 80.0;
    const bool tercas = Modelo && Modelo->Opcoes.TravamentoDeTercas;
    const double tolEixos = CincoMm();
    for (CLinha* b : barras) {
        if (b->TravadoInicioY && b->TravadoInicioZ && b->TravadoFimY && b->TravadoFimZ) continue;
        const bool inicio = b->NoInicial == no;
        std::uint8_t& travadoY = inicio ? b->TravadoInicioY : b->TravadoFimY;
        std::uint8_t& travadoZ = inicio ? b->TravadoInicioZ : b->TravadoFimZ;
        const CPonto* outro = OutraPonta(*b, no);
        if (!outro) continue;
        double m[3][3];
        MatrizEixosLocais(0.0, outro->X - no->X, outro->Y - no->Y, outro->Z - no->Z, tolEixos, m);
        // Once braced both ways at this end, no other bar can change it.
        for (const CLinha* o : barras) {
            if (travadoY && travadoZ) break;
            if (o == b) continue;
            if (o->Tipo == 5 && !tercas) continue;
            const CPonto* f = OutraPonta(*o, no);
            if (!f) continue;
            const double v[3] = {f->X - no->X, f->Y - no->Y, f->Z - no->Z};
            // A bar within the slack angle of a local axis, either way along it, braces there.
            auto alinhada = [&](const double* eixo) {
                double a = Graus(eixo[0], eixo[1], eixo[2], v[0], v[1], v[2]);
                if (a > tol && a > 90.0 && a < 181.0) a = 180.0 - a;
                return std::fabs(a) < tol;
            };
            if (!travadoY && alinhada(m[1])) travadoY = 1;
            if (!travadoZ && alinhada(m[2])) travadoZ = 1;
        }
    }
}

void CTravamentos::TrechoDestravado(CLinha* barra, ListaBarras& lista, bool direcaoY, bool direcaoZ, bool usarNos,
                                    bool usarExtremos) {
    lista.clear();
    if (!barra) return;
    lista.push_back(barra);
    // A support holds the chain in a direction as a bracing does: a span of a continuous beam
    // ends at its supports. The chain's bars are collinear, so the first bar's axes serve; they
    // are worked out at the first node with a restraint (most chains meet none).
    double eixos[3][3] = {};
    int comEixos = -1;
    const auto eixo = [&](int k) -> const double* {
        if (comEixos < 0) {
            comEixos = 0;
            if (barra->NoInicial && barra->NoFinal) {
                const double dx = barra->NoFinal->X - barra->NoInicial->X,
                             dy = barra->NoFinal->Y - barra->NoInicial->Y,
                             dz = barra->NoFinal->Z - barra->NoInicial->Z;
                comEixos = dx * dx + dy * dy + dz * dz > 0;
                if (comEixos) MatrizEixosLocais(0.0, dx, dy, dz, CincoMm(), eixos);
            }
        }
        return comEixos ? eixos[k] : nullptr;
    };
    const double folga = (Modelo ? Modelo->Opcoes.AnguloTravamento : 80.0) * std::numbers::pi / 180.0;
    const double cosFolga = std::cos(std::clamp(folga, 0.0, std::numbers::pi / 2));
    auto apoiado = [&](const CPonto* no, int k) {
        if (!no->Restricoes[0] && !no->Restricoes[1] && !no->Restricoes[2]) return false;
        const double* e = eixo(k);
        if (!e) return false;
        // The part of the axis along restrained translations: held when the axis lies within
        // the bracing slack angle of them.
        double s = 0.0;
        for (int i = 0; i < 3; ++i)
            if (no->Restricoes[i] != 0) s += e[i] * e[i];
        return s > 1e-12 && std::sqrt(s) + 1e-9 >= cosFolga;
    };
    auto noTravado = [&](const CPonto* no) {
        return no && ((direcaoY && (no->TravadoY || apoiado(no, 1))) || (direcaoZ && (no->TravadoZ || apoiado(no, 2))));
    };
    if ((usarExtremos && ((direcaoZ && barra->TravadoInicioZ && barra->TravadoFimZ) ||
                          (direcaoY && barra->TravadoInicioY && barra->TravadoFimY))) ||
        (usarNos && noTravado(barra->NoInicial) && noTravado(barra->NoFinal)))
        return;
    if (!Geometria) return;

    for (int passo = 0; passo < 2; ++passo) {
        CLinha* atual = barra;
        const CLinha* anterior = barra;
        const CPonto* entrada = passo == 0 ? barra->NoInicial : barra->NoFinal;
        while (true) {
            if (lista.size() > 1000) {
                lista.clear();
                return;
            }
            if (atual->Tipo != barra->Tipo || atual->IdCombinada != anterior->IdCombinada) break;
            if (usarNos && noTravado(atual->NoInicial) && noTravado(atual->NoFinal)) break;
            const CPonto* longe = OutraPonta(*atual, entrada);
            if (usarExtremos) {
                const bool final = longe == atual->NoFinal;
                const bool y = final ? atual->TravadoFimY : atual->TravadoInicioY;
                const bool z = final ? atual->TravadoFimZ : atual->TravadoInicioZ;
                if ((direcaoY && y) || (direcaoZ && z)) {
                    lista.push_back(atual);
                    break;
                }
            }
            if (usarNos && noTravado(longe)) {
                lista.push_back(atual);
                break;
            }
            lista.push_back(atual);
            if (!longe) break;
            int seguinte = -1, oposta = -1;
            Geometria->BuscarBarrasColineares(BarrasPorNo, atual, longe, seguinte, oposta);
            entrada = longe;
            anterior = atual;
            atual = seguinte >= 0 ? Geometria->Barras.Barra(seguinte) : nullptr;
            if (!atual) break;
        }
    }
    // Each bar once, in the order first met, in place: the caller's list keeps its room.
    std::size_t n = 0;
    for (std::size_t k = 0; k < lista.size(); ++k)
        if (std::find(lista.begin(), lista.begin() + static_cast<std::ptrdiff_t>(n), lista[k]) ==
            lista.begin() + static_cast<std::ptrdiff_t>(n))
            lista[n++] = lista[k];
    lista.resize(n);
}

float CTravamentos::SomaComprimentos(const ListaBarras& barras) {
    float soma = 0.0f;
    for (const CLinha* b : barras)
        if (b) soma += b->Comprimento();
    return soma;
}

void CTravamentos::CalcularComprimentosDestravados(bool soSelecionadas) {
    if (!Geometria) return;
    const float umCm = static_cast<float>(ParaUnidadeModelo(1.0, "cm"));
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        if ((soSelecionadas && !b->Selecionado) || b->Tipo == 7) continue;
        if (b->Tipo == 9) {
            S_DadosDimensionamento& d = *b->Dimensionamento;
            d.DestravadoLateral = d.DestravadoZ = d.DestravadoY = d.ComprimentoMembro = umCm;
        } else {
            b->CompDestravado1 = b->CompDestravado2 = b->CompDestravado3 = -1.0;
        }
    }
    CalcularDestravadoZ(soSelecionadas);
    CalcularDestravadoY(soSelecionadas);
}

// Buckling lengths follow the bar's chain to the points braced in that direction, for every
// bar: measured bar by bar, a column split at an unbraced node would be checked for half its
// real length.
void CTravamentos::CalcularDestravado(bool soSelecionadas, bool direcaoY) {
    if (!Geometria) return;
    ListaBarras trecho;
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        double& comprimento = direcaoY ? b->CompDestravado3 : b->CompDestravado2;
        if ((soSelecionadas && !b->Selecionado) || b->Tipo == 7 || comprimento > 0) continue;
        TrechoDestravado(b, trecho, direcaoY, !direcaoY, true, true);
        comprimento = SomaComprimentos(trecho);
    }
}
