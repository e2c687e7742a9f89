// The geometry page's commands that change how bars meet: fillet, break, T-joint, extend,
// a node on a bar and a parallel bar. Every command asks through the blocking prompts and
// takes its one undo snapshot once every answer is in and only when it changes the model;
// split bars keep their loads and their outer releases.
#include "C_Gfx3D.h"

#include <array>
#include <cmath>
#include <optional>

#include "El_eixoslocais.h"
#include "U_unidades.h"

namespace {

// Bar kinds of the pickers (bit 1 << type).
constexpr std::uint32_t TodasAsBarras = 2047;
constexpr std::uint32_t BarrasExcetoPiso = 1791;
constexpr std::uint32_t BarrasSemPisoNemDiafragma = 767;

using Ponto = std::array<double, 3>;

// A length in centimetres in the current length unit.
double Centimetros(double cm) {
    return static_cast<double>(
        ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, cm));
}

double Distancia(const CPonto& no, const Ponto& p) {
    return std::hypot(double(no.X) - p[0], double(no.Y) - p[1], double(no.Z) - p[2]);
}

// Where the lines (or, with `recortar`, the segments) of the two bars meet.
std::optional<Ponto> Intersecao(const CLinha& a, const CLinha& b, bool recortar, double tolerancia) {
    const CPonto &a1 = *a.NoInicial, &a2 = *a.NoFinal, &b1 = *b.NoInicial, &b2 = *b.NoFinal;
    return IntersecaoSegmentos3DTol(a1.X, a1.Y, a1.Z, a2.X, a2.Y, a2.Z, b1.X, b1.Y, b1.Z, b2.X, b2.Y, b2.Z,
                                    recortar, tolerancia);
}

// The point lies on the bar, away from its ends by more than the tolerance.
bool DentroDaBarra(const CLinha& barra, const Ponto& p, double tolerancia) {
    const double l = barra.Comprimento();
    const double di = Distancia(*barra.NoInicial, p), df = Distancia(*barra.NoFinal, p);
    return di > tolerancia && df > tolerancia && di < l && df < l;
}

} // namespace

bool CGfx3D::SelecionarDuasBarras(CLinha*& barra1, CLinha*& barra2) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    for (;;) {
        if (SelecionarEntidades("Selecione 2 barras.", EntradaComando::Barras, BarrasSemPisoNemDiafragma))
            return false;
        if (barras.ContarSelecionados() == 2) break;
        EscreverMensagem("Selecione apenas 2 barras!");
        barras.DefinirSelecao(false);
    }
    barra1 = barra2 = nullptr;
    for (CEntidade* e : barras) {
        if (!e->Selecionado) continue;
        (barra1 ? barra2 : barra1) = static_cast<CLinha*>(e);
    }
    return barra1->NoInicial && barra1->NoFinal && barra2->NoInicial && barra2->NoFinal;
}

bool CGfx3D::SelecionarUma(std::string_view pergunta, std::uint32_t tipos, std::uint32_t tiposBarra,
                           std::string_view recusa) {
    CListaEntidades& lista = (tipos & (EntradaComando::Nos | EntradaComando::UmNo))
                                 ? static_cast<CListaEntidades&>(Modelo->Geometria.Nos)
                                 : Modelo->Geometria.Barras;
    for (;;) {
        if (SelecionarEntidades(pergunta, tipos, tiposBarra)) return false;
        if (lista.ContarSelecionados() == 1) return true;
        EscreverMensagem(std::string(recusa));
        lista.DefinirSelecao(false);
    }
}

int CGfx3D::ComandoFillet() {
    UltimoComando = "FILLET";
    CLinha *b1, *b2;
    if (!SelecionarDuasBarras(b1, b2)) return 1;
    const double tolPonta = Centimetros(5);
    const std::optional<Ponto> i = Intersecao(*b1, *b2, false, Centimetros(1));
    CGeometria& g = Modelo->Geometria;
    if (!i) {
        RecusarComando("As barras selecionadas não intersecionam-se.");
        FinalizarComando();
        return 1;
    }
    const bool inicio1 = Distancia(*b1->NoInicial, *i) < Distancia(*b1->NoFinal, *i);
    const bool inicio2 = Distancia(*b2->NoInicial, *i) < Distancia(*b2->NoFinal, *i);
    // A node already at the meeting point is reused; when both near ends are on it already
    // there is nothing to do and no undo step.
    CPonto* n = g.Nos.BuscarNo(float((*i)[0]), float((*i)[1]), float((*i)[2]), float(tolPonta));
    const CPonto* ponta1 = inicio1 ? b1->NoInicial : b1->NoFinal;
    const CPonto* ponta2 = inicio2 ? b2->NoInicial : b2->NoFinal;
    const CPonto* outra1 = inicio1 ? b1->NoFinal : b1->NoInicial;
    const CPonto* outra2 = inicio2 ? b2->NoFinal : b2->NoInicial;
    if (n && (n == outra1 || n == outra2)) {
        // The meeting point is the far end of a bar: it would lose its length.
        RecusarComando("As barras selecionadas não intersecionam-se.");
        FinalizarComando();
        return 1;
    }
    const bool alterado = !n || ponta1 != n || ponta2 != n;
    if (alterado) {
        SalvarDesfazer();
        if (!n) n = g.Nos.BuscarOuAdicionarNo(float((*i)[0]), float((*i)[1]), float((*i)[2]), float(tolPonta));
        Modelo->LigarExtremidade(*b1, inicio1, n);
        Modelo->LigarExtremidade(*b2, inicio2, n);
    }
    g.Barras.DefinirSelecao(false);
    // A change is shown by one redraw, at the end.
    if (alterado)
        FinalizarComandoAlterado();
    else
        FinalizarComando();
    return 1;
}

int CGfx3D::ComandoBreak() {
    UltimoComando = "BREAK";
    CLinha *b1, *b2;
    if (!SelecionarDuasBarras(b1, b2)) return 1;
    const double tolPonta = Centimetros(5);
    const std::optional<Ponto> i = Intersecao(*b1, *b2, true, Centimetros(1));
    if (!i) {
        RecusarComando("As barras selecionadas não intersecionam-se.");
        FinalizarComando();
        return 0;
    }
    for (const CPonto* no : {b1->NoInicial, b1->NoFinal, b2->NoInicial, b2->NoFinal}) {
        if (Distancia(*no, *i) < tolPonta) {
            RecusarComando("As barras selecionadas não intersecionam-se, tente o comando estender.");
            FinalizarComando();
            return 0;
        }
    }
    SalvarDesfazer();
    CGeometria& g = Modelo->Geometria;
    CPonto* n = g.Nos.BuscarOuAdicionarNo(float((*i)[0]), float((*i)[1]), float((*i)[2]), float(tolPonta));
    Modelo->PartirBarra(*b1, n, true);
    Modelo->PartirBarra(*b2, n, true);
    g.Barras.DefinirSelecao(false);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoTJunta() {
    UltimoComando = "TRIM_";
    CLinha *b1, *b2;
    if (!SelecionarDuasBarras(b1, b2)) return 1;
    const double tolPonta = Centimetros(5);
    const std::optional<Ponto> i = Intersecao(*b1, *b2, false, Centimetros(1));
    CGeometria& g = Modelo->Geometria;
    const auto terminar = [&] {
        g.Barras.DefinirSelecao(false);
        FinalizarComando();
        return 1;
    };
    if (!i) {
        RecusarComando("As barras selecionadas não intersecionam-se.");
        return terminar();
    }
    const double d[4] = {Distancia(*b1->NoInicial, *i), Distancia(*b1->NoFinal, *i),
                         Distancia(*b2->NoInicial, *i), Distancia(*b2->NoFinal, *i)};
    int menor = -1;
    for (int k = 0; k < 4; ++k) {
        bool estrito = true;
        for (int j = 0; j < 4; ++j)
            if (j != k && !(d[k] < d[j])) estrito = false;
        if (estrito) menor = k;
    }
    // No end nearer than the others: nothing is moved or split.
    if (menor < 0) return terminar();
    CLinha* movida = menor < 2 ? b1 : b2;
    CLinha* partida = menor < 2 ? b2 : b1;
    // The bar that is split must hold the point, or at least end on it.
    const CPonto* existente = g.Nos.BuscarNo(float((*i)[0]), float((*i)[1]), float((*i)[2]), float(tolPonta));
    const bool naPonta = existente && (existente == partida->NoInicial || existente == partida->NoFinal);
    if (!naPonta && !DentroDaBarra(*partida, *i, 0)) {
        RecusarComando("As barras selecionadas não intersecionam-se.");
        return terminar();
    }
    const bool inicio = menor % 2 == 0;
    if (existente && (inicio ? movida->NoInicial : movida->NoFinal) == existente && naPonta) return terminar();
    SalvarDesfazer();
    CPonto* n = g.Nos.BuscarOuAdicionarNo(float((*i)[0]), float((*i)[1]), float((*i)[2]), float(tolPonta));
    Modelo->LigarExtremidade(*movida, inicio, n);
    Modelo->PartirBarra(*partida, n, true);
    g.Barras.DefinirSelecao(false);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoEstender() {
    if (RecusarTrocaDoModelo()) return 1; // it merges the nodes it makes coincide
    UltimoComando = "TRIM";
    CGeometria& g = Modelo->Geometria;
    if (!SelecionarUma("Selecione a barra a ser extendida", EntradaComando::Barras, BarrasExcetoPiso,
                       "Seleção incorreta."))
        return 1;
    CLinha* e = static_cast<CLinha*>(g.Barras.Item(g.Barras.PrimeiroSelecionado()));
    g.Barras.DefinirSelecao(false);
    if (!SelecionarUma("Selecione a barra de referência", EntradaComando::Barras, BarrasExcetoPiso,
                       "Seleção incorreta."))
        return 1;
    CLinha* r = static_cast<CLinha*>(g.Barras.Item(g.Barras.PrimeiroSelecionado()));
    g.Barras.DefinirSelecao(false);

    std::optional<Ponto> i;
    if (e != r && e->NoInicial && e->NoFinal && r->NoInicial && r->NoFinal)
        i = Intersecao(*e, *r, false, Centimetros(0.5));
    if (!i) {
        EscreverMensagem("As barras selecionadas não interseccionam-se.");
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    CPonto* no = Distancia(*e->NoInicial, *i) < Distancia(*e->NoFinal, *i) ? e->NoInicial : e->NoFinal;
    no->X = float((*i)[0]);
    no->Y = float((*i)[1]);
    no->Z = float((*i)[2]);
    // Only a point inside the reference bar splits it: measured from the start along the bar,
    // a point before the start would land inside the bar at the mirrored place.
    if (DentroDaBarra(*r, *i, ToleranciaNos))
        InserirNoNaBarra(g.Barras.IndexOf(r), 0, Distancia(*r->NoInicial, *i));
    Modelo->UnirNosCoincidentes();
    FinalizarComandoAlterado();
    return 1;
}

bool CGfx3D::InserirNoNaBarra(int posicao, int extremidade, double distancia) {
    CGeometria& g = Modelo->Geometria;
    CLinha* barra = g.Barras.Barra(posicao);
    if (!barra || !(extremidade == 0 ? barra->NoInicial : barra->NoFinal)) return false;
    if (!barra->NoInicial || !barra->NoFinal) return false;
    const CPonto &a = *barra->NoInicial, &b = *barra->NoFinal;
    float u[3], y[3], z[3];
    VetoresEixosSemRotacao(1.0f, b.X - a.X, b.Y - a.Y, b.Z - a.Z, u, y, z, Centimetros(1));
    const CPonto& base = extremidade == 0 ? a : b;
    const double sentido = extremidade == 0 ? distancia : -distancia;
    const int numero = g.Nos.DefinirOuAdicionarNo(-1, float(base.X + sentido * u[0]), float(base.Y + sentido * u[1]),
                                                  float(base.Z + sentido * u[2]), ToleranciaNos);
    return Modelo->PartirBarra(*barra, g.Nos.No(numero), extremidade == 0) != nullptr;
}

int CGfx3D::ComandoAdicionarNo() {
    UltimoComando = "ADDPONTO";
    CGeometria& g = Modelo->Geometria;
    if (!SelecionarUma("Selecione uma barra", EntradaComando::Barras, TodasAsBarras, "Seleção incorreta."))
        return 1;
    CLinha* barra = static_cast<CLinha*>(g.Barras.Item(g.Barras.PrimeiroSelecionado()));
    CPonto* no = nullptr;
    for (;;) {
        if (!SelecionarUma("Selecione o nó de referência", EntradaComando::Nos, TodasAsBarras,
                           "Seleção incorreta."))
            return 1;
        no = static_cast<CPonto*>(g.Nos.Item(g.Nos.PrimeiroSelecionado()));
        if (no == barra->NoInicial || no == barra->NoFinal) break;
        EscreverMensagem("Selecione o nó inicial ou final da barra selecionada.");
        g.Nos.DefinirSelecao(false);
    }
    // The new node must fall inside the bar: at an end or beyond it there would be a bar
    // without length or one lying over its neighbour.
    const double comprimento = barra->Comprimento();
    float distancia = 0;
    for (;;) {
        if (PedirReal("Distância do nó selecionado:", distancia)) return 1;
        if (distancia > ToleranciaNos && distancia < comprimento - ToleranciaNos) break;
        EscreverMensagem("Distância incorreta.");
    }
    g.Barras.DefinirSelecao(false);
    g.Nos.DefinirSelecao(false);
    SalvarDesfazer();
    InserirNoNaBarra(g.Barras.IndexOf(barra), no == barra->NoInicial ? 0 : 1, distancia);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoOffset() {
    UltimoComando = "OFFSET";
    CGeometria& g = Modelo->Geometria;
    if (!SelecionarUma("Selecione uma barra para copiar por offset", EntradaComando::UmaBarra,
                       BarrasSemPisoNemDiafragma, "Seleção inválida!"))
        return 1;
    CLinha* barra = static_cast<CLinha*>(g.Barras.Item(g.Barras.PrimeiroSelecionado()));
    float d = 0;
    for (;;) {
        if (PedirReal("Distância", d)) return 1;
        if (d > 0) break;
        EscreverMensagem("A distância deve ser maior que zero!");
    }
    if (PedirOpcao("Direção do offset[XG YG ZG YL ZL]:<XG>", "*XG YG ZG YL ZL", nullptr)) return 1;
    const int direcao = Comando.RespostaInteira;
    float lado[3] = {};
    if (PedirPonto("Escolha um lado da barra", lado)) return 1;
    if (!barra->NoInicial || !barra->NoFinal) {
        FinalizarComando();
        return 1;
    }

    const CPonto &a = *barra->NoInicial, &b = *barra->NoFinal;
    float v[3] = {};
    if (direcao <= 2) {
        v[direcao] = d;
    } else {
        float x[3], y[3], z[3];
        VetoresEixosSemRotacao(d, b.X - a.X, b.Y - a.Y, b.Z - a.Z, x, y, z, Centimetros(0.01));
        for (int k = 0; k < 3; ++k)
            v[k] = direcao == 3 ? y[k] : z[k];
    }
    // The side point and the moved midpoint on screen: when the line between them crosses
    // the bar, the copy goes the other way.
    float s[3] = {lado[0], lado[1], lado[2]};
    float m[3] = {(a.X + b.X) / 2 + v[0], (a.Y + b.Y) / 2 + v[1], (a.Z + b.Z) / 2 + v[2]};
    float p1[3] = {a.X, a.Y, a.Z}, p2[3] = {b.X, b.Y, b.Z};
    for (float* p : {s, m, p1, p2})
        Projetar(p[0], p[1], p[2]);
    if (SegmentosSeCruzam(s[0], s[1], m[0], m[1], p1[0], p1[1], p2[0], p2[1]))
        for (float& c : v)
            c = -c;

    // A huge distance would round both ends of the copy onto one node.
    barra->Selecionado = true;
    const STransformacao destino = STransformacao::Translacao(v[0], v[1], v[2]);
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) ||
        !ResultadoCabe([&a, &b](const CPonto& no) { return &no == &a || &no == &b; }, destino, true, true)) {
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            ImagemCabe(ImagemSelecao::ForaDoAlcance);
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    const auto [ax, ay, az] = destino.Imagem(a.X, a.Y, a.Z);
    const auto [bx, by, bz] = destino.Imagem(b.X, b.Y, b.Z);
    g.Barras.AdicionarBarraCoordenadas(ax, ay, az, bx, by, bz);
    FinalizarComandoAlterado();
    return 1;
}
