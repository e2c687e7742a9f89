/*
 * Draws the loads of a 3D view over the picture already in its buffer, repainting only the part
 * that changed when it can. Each load is reduced to a fingerprint and everything else the drawing
 * depends on to a key. With an equal key, the changed loads and the changed background give one
 * dirty box; the last finished picture is restored, and only that box gets the new background and
 * the loads touching it. Otherwise all loads are drawn. Both ways end by storing the state the
 * next call compares with.
 */
#include "C_CamadaCargas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "C_Gfx3D.h"

namespace {

using Impressao = CCamadaCargas::Impressao;

// Compares floats by their bits: a NaN equals itself, and 0.0 differs from -0.0, which at worst
// causes a needless repaint.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

std::uint32_t U(int v) {
    return static_cast<std::uint32_t>(v);
}

// A kind of load as the layer sees it, from one list: how many, one's fingerprint and one's
// drawing. The kinds in drawing order: the distributed loads, then the nodal ones.
struct TipoCarga {
    int quantas;
    std::function<Impressao(int)> impressao;
    std::function<plat::Retangulo(int)> desenhar;
};

// The functions returned keep references to the view, its list and the measures, so these must
// outlive them.
TipoCarga Distribuidas(CGfx3D& v, const CGfx3D::MedidasCargas& m) {
    const CListaCDistribuidas& lista = v.Modelo->Carregamentos.Distribuidas;
    return {lista.Count(),
            [&lista, &m](int i) {
                Impressao r;
                const CCDistribuida& d = *lista.Carga(i);
                const CLinha* b = d.Barra;
                // A load of another state, or whose bar is missing, incomplete or not visible,
                // gets only the tag 1. Changes to its other data then do not count as a change of
                // the picture.
                if (d.Estado != m.Estado || !b || !b->NoInicial || !b->NoFinal || !CListaLinhas::BarraVisivel(*b)) {
                    r.Palavras[0] = 1;
                    return r;
                }
                const CPonto& p1 = *b->NoInicial;
                const CPonto& p2 = *b->NoFinal;
                // The intensities are 64-bit values and go in as two words each, low half first,
                // so no digit is lost in the comparison.
                const auto qi = std::bit_cast<std::uint64_t>(d.Qi), qf = std::bit_cast<std::uint64_t>(d.Qf);
                // The tag 2 marks a shown distributed load; the nodal ones use 3 and 4, so
                // fingerprints of the two kinds cannot match when the lists grow or shrink. The
                // second word packs two flags: both set gives 3. A value the drawing starts to
                // depend on has to be added here, or its change will not be repainted.
                const std::uint32_t palavras[] = {2,
                                                  U(d.Selecionado) | U(d.DeForca) << 1,
                                                  U(d.Eixo),
                                                  U(d.Forma),
                                                  static_cast<std::uint32_t>(qi),
                                                  static_cast<std::uint32_t>(qi >> 32),
                                                  static_cast<std::uint32_t>(qf),
                                                  static_cast<std::uint32_t>(qf >> 32),
                                                  Bits(p1.X),
                                                  Bits(p1.Y),
                                                  Bits(p1.Z),
                                                  Bits(p2.X),
                                                  Bits(p2.Y),
                                                  Bits(p2.Z)};
                std::copy(std::begin(palavras), std::end(palavras), r.Palavras);
                return r;
            },
            [&v, &lista, &m](int i) { return v.DesenharCargaDistribuida(*lista.Carga(i), m); }};
}

TipoCarga Concentradas(CGfx3D& v, const CGfx3D::MedidasCargas& m) {
    const CListaCConcentradas& lista = v.Modelo->Carregamentos.Concentradas;
    return {lista.Count(),
            [&lista, &m](int i) {
                Impressao r;
                const CCConcentrada& c = *lista.Carga(i);
                const CPonto* no = c.No;
                // A nodal load that fails one of these tests gets the tag 3 alone, as with the
                // hidden distributed ones.
                if (!no || no->RegiaoTela != 0 || no->Aux == 0 || c.Estado != m.Estado) {
                    r.Palavras[0] = 3;
                    return r;
                }
                // The node's stored screen position is included, so a change in it alone already
                // makes the load count as changed.
                const std::uint32_t palavras[] = {4,           U(c.Selecionado), Bits(c.F[0]),   Bits(c.F[1]),
                                                  Bits(c.F[2]), Bits(c.M[0]),     Bits(c.M[1]),   Bits(c.M[2]),
                                                  Bits(no->X),  Bits(no->Y),      Bits(no->Z),    Bits(no->TelaX),
                                                  Bits(no->TelaY)};
                std::copy(std::begin(palavras), std::end(palavras), r.Palavras);
                return r;
            },
            [&v, &lista, &m](int i) { return v.DesenharCargaConcentrada(*lista.Carga(i), m); }};
}

// The loads in drawing order, each with its kind's fingerprint and drawing.
class Cargas {
public:
    Cargas(CGfx3D& v, const CGfx3D::MedidasCargas& m) : tipos_{Distribuidas(v, m), Concentradas(v, m)} {}
    std::size_t Quantas() const { return static_cast<std::size_t>(tipos_[0].quantas + tipos_[1].quantas); }
    Impressao ImpressaoDe(std::size_t i) const {
        const auto [tipo, j] = Posicao(i);
        return tipo.impressao(j);
    }
    plat::Retangulo Desenhar(std::size_t i) const {
        const auto [tipo, j] = Posicao(i);
        return tipo.desenhar(j);
    }

private:
    // Turns a position in drawing order into a kind and an index in its list: with 3 distributed
    // loads, position 4 is nodal load 1. The kind is returned by reference and lives as long as
    // this object.
    std::pair<const TipoCarga&, int> Posicao(std::size_t i) const {
        const auto n0 = static_cast<std::size_t>(tipos_[0].quantas);
        if (i < n0) return {tipos_[0], static_cast<int>(i)};
        return {tipos_[1], static_cast<int>(i - n0)};
    }
    std::array<TipoCarga, 2> tipos_;
};

} // namespace

// Everything the loads' drawing reads that is not one load's own: the view's record, the
// projection, the window, the picture and the canvas's clip.
struct CCamadaCargas::Chave {
    CGfx3D::MedidasCargas medidas;
    // Kept for their addresses only, to notice another model or canvas; they are not followed.
    const void* modelo = nullptr;
    const void* canvas = nullptr;
    int pagina = 0, desenhoAtivo = 0;
    int largura = 0, altura = 0, formato = 0;
    int linhas = 0, colunas = 0;
    // The view matrix is copied element by element, so the comparison is by value and not by
    // object.
    std::vector<float> matriz;
    int origemX = 0, origemY = 0, esquerda = 0, direita = 0, topo = 0, base = 0, profundidade = 0;
    std::optional<plat::Retangulo> recorte;
    // The defaulted comparison covers each member, so a new field joins it without further code.
    friend bool operator==(const Chave&, const Chave&) = default;

    // Reads through the buffer and the canvas, so both must exist; Desenhar checks that first.
    Chave(const CGfx3D& v, const CGfx3D::MedidasCargas& m) : medidas(m) {
        const QImage& imagem = v.Buffer->Imagem();
        modelo = v.Modelo.get();
        canvas = v.CanvasBuffer;
        pagina = v.Pagina;
        desenhoAtivo = v.DesenhoAtivo;
        largura = imagem.width();
        altura = imagem.height();
        formato = static_cast<int>(imagem.format());
        const CMath& mv = v.MatrizVista;
        linhas = mv.Linhas();
        colunas = mv.Colunas();
        for (int i = 0; i < linhas; ++i)
            for (int j = 0; j < colunas; ++j)
                matriz.push_back(mv(i, j));
        origemX = v.OrigemX;
        origemY = v.OrigemY;
        esquerda = v.JanelaEsquerda;
        direita = v.JanelaDireita;
        topo = v.JanelaTopo;
        base = v.JanelaBase;
        profundidade = v.ProfundidadeRecorte;
        recorte = v.CanvasBuffer->Recorte();
    }
};

namespace {

// The box of the pixels that differ between two pictures of one size and format.
plat::Retangulo Diferenca(const QImage& a, const QImage& b) {
    // The box excludes its right and bottom edges: a single differing pixel at (3, 5) gives {3, 5,
    // 4, 6}. Rows are read as 32-bit pixels, which the caller's format test ensures.
    const int largura = a.width();
    const auto bytes = static_cast<std::size_t>(largura) * sizeof(QRgb);
    int esquerda = INT_MAX, direita = -1, topo = -1, base = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (pa == pb || std::memcmp(pa, pb, bytes) == 0) continue;
        int x0 = 0, x1 = largura - 1;
        // The row is known to differ by now, so both scans meet a differing pixel and need no
        // bounds test.
        while (pa[x0] == pb[x0])
            ++x0;
        while (pa[x1] == pb[x1])
            --x1;
        esquerda = std::min(esquerda, x0);
        direita = std::max(direita, x1 + 1);
        if (topo < 0) topo = y;
        base = y + 1;
    }
    if (topo < 0) return {};
    return {esquerda, topo, direita, base};
}

// Does not clip: the box must lie inside both pictures, and both must have 32-bit pixels.
void CopiarCaixa(QImage& destino, const QImage& fonte, const plat::Retangulo& r) {
    const auto bytes = static_cast<std::size_t>(r.Width()) * sizeof(QRgb);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(destino.scanLine(y)) + r.Left,
                    reinterpret_cast<const QRgb*>(fonte.constScanLine(y)) + r.Left, bytes);
}

// Sets a clip on the canvas and gives the canvas its own back at the end, also on an exception.
class Recorte {
public:
    // The old clip is read in the initializer list, before the body replaces it.
    Recorte(plat::Canvas& c, const plat::Retangulo& r) : c_(c), antes_(c.Recorte()) { c.SetClipRect(r); }
    ~Recorte() {
        if (antes_)
            c_.SetClipRect(*antes_);
        else
            c_.RemoveClipRect();
    }
    // A copy would put the old clip back a second time.
    Recorte(const Recorte&) = delete;
    Recorte& operator=(const Recorte&) = delete;

private:
    plat::Canvas& c_;
    std::optional<plat::Retangulo> antes_;
};

} // namespace

bool CCamadaCargas::Impressao::operator==(const Impressao& o) const {
    // Compares the whole array, so words a short fingerprint leaves unwritten count as well.
    return std::memcmp(Palavras, o.Palavras, sizeof(Palavras)) == 0;
}

void CCamadaCargas::Desenhar(CGfx3D& v) {
    // Leaves the stored state untouched, so a later call can still use it.
    if (!v.DesenhoAtivo || !v.CanvasBuffer || !v.Buffer || !v.Modelo || !v.Exibir) return;
    plat::Canvas& c = *v.CanvasBuffer;
    QImage& imagem = v.Buffer->Imagem();
    const bool estavaValida = valida_;
    // If an exception leaves this method, the flag stays false and the next call draws everything.
    valida_ = false; // until this drawing has ended

    const CGfx3D::MedidasCargas medidas = v.MedirCargas();
    auto chave = std::make_shared<const Chave>(v, medidas);
    const Cargas cargas(v, medidas);
    const std::size_t n = cargas.Quantas(), nAntes = impressoes_.size();
    std::vector<Impressao> impressoes(n);
    for (std::size_t i = 0; i < n; ++i)
        impressoes[i] = cargas.ImpressaoDe(i);
    // Copies, never shared with the buffer: the canvas keeps drawing on the same pixels.
    const QImage antes = imagem.copy();

    // The stored pictures and boxes are usable only with the same key, matching size and format,
    // and one box for each earlier load. RGB32 is required because the helpers above read rows as
    // QRgb.
    bool parcial = estavaValida && chave_ && *chave == *chave_ && imagem.format() == QImage::Format_RGB32 &&
                   antes_.size() == imagem.size() && antes_.format() == imagem.format() &&
                   depois_.size() == imagem.size() && depois_.format() == imagem.format() && caixas_.size() == nAntes;
    // The loads that changed lie between the longest unchanged head and tail.
    std::size_t cabeca = 0, cauda = 0;
    // The tail search may not reach into the head. When two equal loads become one, the head takes
    // 1 and the tail 0, leaving one old load to erase. With up to 256 loads the limit below cannot
    // be exceeded; with 1000, more than 628 changed loads lead to a full drawing.
    if (parcial) {
        const std::size_t menor = std::min(n, nAntes);
        while (cabeca < menor && impressoes[cabeca] == impressoes_[cabeca])
            ++cabeca;
        while (cauda < menor - cabeca && impressoes[n - 1 - cauda] == impressoes_[nAntes - 1 - cauda])
            ++cauda;
        // Most loads changed: measuring them first would cost more than drawing them all.
        if (2 * (n - cabeca - cauda) > n + 256) parcial = false;
    }

    std::vector<plat::Retangulo> caixas(n);
    if (parcial) {
        // Starts with the background pixels that changed since the last call and adds the old
        // boxes of changed or removed loads, where they have to be erased.
        plat::Retangulo sujo = Diferenca(antes_, antes);
        for (std::size_t i = cabeca; i < nAntes - cauda; ++i)
            sujo = plat::Uniao(sujo, caixas_[i]);
        // Same key and same fingerprint mean the same drawing, so the head and the tail keep their
        // boxes. The tail is counted from the end because the lists may differ in length.
        std::copy_n(caixas_.begin(), cabeca, caixas.begin());
        std::copy_n(caixas_.end() - static_cast<std::ptrdiff_t>(cauda), cauda,
                    caixas.end() - static_cast<std::ptrdiff_t>(cauda));
        {
            // The new loads drawn nowhere, for their boxes.
            const Recorte nada(c, {0, 0, 0, 0});
            for (std::size_t i = cabeca; i < n - cauda; ++i) {
                caixas[i] = cargas.Desenhar(i);
                sujo = plat::Uniao(sujo, caixas[i]);
            }
        }
        // Loads may reach beyond the picture, and CopiarCaixa needs a box inside it.
        sujo = plat::Intersecao(sujo, {0, 0, imagem.width(), imagem.height()});

        // The buffer holds the new background at this point. Outside the dirty box the last
        // finished picture is still right; inside it the background is put back, which erases the
        // old loads.
        CopiarCaixa(imagem, depois_, {0, 0, imagem.width(), imagem.height()});
        if (!sujo.Vazio()) {
            CopiarCaixa(imagem, antes, sujo);
            const Recorte soSujo(c, plat::Intersecao(c.ClipRect(), sujo));
            // Unchanged loads that touch the box are drawn again too, in the usual order, so
            // overlaps come out as in a full drawing. The clip keeps them from painting twice
            // outside it.
            for (std::size_t i = 0; i < n; ++i)
                if (!plat::Intersecao(caixas[i], sujo).Vazio()) cargas.Desenhar(i);
        }
        // Records how far this drawing reached: the dirty box, possibly empty, or the whole
        // picture after a full drawing.
        ultimaCompleta_ = false;
        ultimaCaixa_ = sujo;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            caixas[i] = cargas.Desenhar(i);
        ultimaCompleta_ = true;
        ultimaCaixa_ = {0, 0, imagem.width(), imagem.height()};
    }
    // Leaves the canvas with the same pen and brush styles whichever path was taken.
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Brush.Style(plat::EstiloPincel::Solid);

    // The new state replaces the old only after all drawing has succeeded, and the valid flag
    // comes last.
    chave_ = std::move(chave);
    impressoes_ = std::move(impressoes);
    caixas_ = std::move(caixas);
    antes_ = antes;
    depois_ = imagem.copy();
    valida_ = true;
}
