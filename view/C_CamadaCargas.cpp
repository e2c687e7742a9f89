#include "C_CamadaCargas.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <optional>
#include <cstring>
#include <string_view>

#include "C_Gfx3D.h"
#include "FormatarValor.h"
#include "U_unidades.h"

namespace {

using Impressao = CCamadaCargas::Impressao;

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

class Palavras {
public:
    explicit Palavras(std::vector<std::uint32_t>& v) : v_(v) {}
    Palavras& operator<<(std::uint32_t p) {
        v_.push_back(p);
        return *this;
    }
    Palavras& operator<<(float p) { return *this << Bits(p); }
    Palavras& operator<<(double p) {
        const auto b = std::bit_cast<std::uint64_t>(p);
        return *this << static_cast<std::uint32_t>(b) << static_cast<std::uint32_t>(b >> 32);
    }
    Palavras& operator<<(const void* p) {
        const auto b = reinterpret_cast<std::uintptr_t>(p);
        return *this << static_cast<std::uint32_t>(b) << static_cast<std::uint32_t>(std::uint64_t(b) >> 32);
    }
    Palavras& operator<<(std::string_view s) {
        *this << static_cast<std::uint32_t>(s.size());
        for (const char ch : s)
            *this << static_cast<std::uint32_t>(static_cast<unsigned char>(ch));
        return *this;
    }

private:
    std::vector<std::uint32_t>& v_;
};

std::uint32_t U(int v) {
    return static_cast<std::uint32_t>(v);
}

// Everything the loads' drawing reads that is not one load's own.
std::vector<std::uint32_t> Chave(const CGfx3D& v, const CGfx3D::MedidasCargas& m) {
    std::vector<std::uint32_t> k;
    Palavras p(k);
    const plat::Canvas& c = *v.CanvasBuffer;
    const QImage& imagem = v.Buffer->Imagem();
    p << static_cast<const void*>(v.Modelo.get()) << static_cast<const void*>(v.CanvasBuffer) << U(v.Pagina)
      << U(v.DesenhoAtivo) << U(imagem.width()) << U(imagem.height()) << U(static_cast<int>(imagem.format()));
    const CMath& matriz = v.MatrizVista;
    p << U(matriz.Linhas()) << U(matriz.Colunas());
    for (int i = 0; i < matriz.Linhas(); ++i)
        for (int j = 0; j < matriz.Colunas(); ++j)
            p << matriz(i, j);
    p << U(v.OrigemX) << U(v.OrigemY) << U(v.JanelaEsquerda) << U(v.JanelaDireita) << U(v.JanelaTopo)
      << U(v.JanelaBase) << U(v.ProfundidadeRecorte);
    p << U(UnidadeComprimentoAtual) << U(UnidadeForcaAtual) << U(m.Estado) << U(DecimaisValores())
      << std::string_view(FormatoValores());
    p << U(v.clConcentrada) << U(v.clEixoX) << U(v.clEixoY) << U(v.clEixoZ);
    p << U(v.Exibir->ValorCD) << U(v.Exibir->ValorCC) << U(v.Exibir->DesenharTextos);
    // The canvas state no load sets for itself.
    p << U(static_cast<int>(c.Pen.Mode)) << std::string_view(c.Font.Name) << U(c.Font.Size) << U(c.Font.Style)
      << U(c.Font.Orientation);
    const plat::Retangulo recorte = c.ClipRect();
    p << U(c.Recorte().has_value()) << U(recorte.Left) << U(recorte.Top) << U(recorte.Right) << U(recorte.Bottom);
    return k;
}

// The loads in drawing order: the distributed ones, then the nodal ones.
void Impressoes(const CGfx3D& v, int estado, std::vector<Impressao>& saida) {
    const CListaCDistribuidas& distribuidas = v.Modelo->Carregamentos.Distribuidas;
    const CListaCConcentradas& concentradas = v.Modelo->Carregamentos.Concentradas;
    saida.assign(static_cast<std::size_t>(distribuidas.Count() + concentradas.Count()), Impressao{});
    std::size_t n = 0;
    for (int i = 0; i < distribuidas.Count(); ++i) {
        std::uint32_t* w = saida[n++].Palavras;
        const CCDistribuida& d = *distribuidas.Carga(i);
        const CLinha* b = d.Barra;
        if (d.Estado != estado || !b || !b->NoInicial || !b->NoFinal || !CListaLinhas::BarraVisivel(*b)) {
            w[0] = 1;
            continue;
        }
        const CPonto& p1 = *b->NoInicial;
        const CPonto& p2 = *b->NoFinal;
        const auto qi = std::bit_cast<std::uint64_t>(d.Qi), qf = std::bit_cast<std::uint64_t>(d.Qf);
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
        std::copy(std::begin(palavras), std::end(palavras), w);
    }
    for (int i = 0; i < concentradas.Count(); ++i) {
        std::uint32_t* w = saida[n++].Palavras;
        const CCConcentrada& c = *concentradas.Carga(i);
        const CPonto* no = c.No;
        if (!no || no->RegiaoTela != 0 || no->Aux == 0 || c.Estado != estado) {
            w[0] = 3;
            continue;
        }
        const std::uint32_t palavras[] = {4,           U(c.Selecionado), Bits(c.F[0]), Bits(c.F[1]), Bits(c.F[2]),
                                          Bits(c.M[0]), Bits(c.M[1]),     Bits(c.M[2]), Bits(no->X),  Bits(no->Y),
                                          Bits(no->Z),  Bits(no->TelaX), Bits(no->TelaY)};
        std::copy(std::begin(palavras), std::end(palavras), w);
    }
}

plat::Retangulo DesenharCarga(CGfx3D& v, std::size_t indice, const CGfx3D::MedidasCargas& m) {
    const CListaCDistribuidas& distribuidas = v.Modelo->Carregamentos.Distribuidas;
    const auto nd = static_cast<std::size_t>(distribuidas.Count());
    if (indice < nd) return v.DesenharCargaDistribuida(*distribuidas.Carga(static_cast<int>(indice)), m);
    return v.DesenharCargaConcentrada(*v.Modelo->Carregamentos.Concentradas.Carga(static_cast<int>(indice - nd)), m);
}

// The box of the pixels that differ between two pictures of one size and format.
plat::Retangulo Diferenca(const QImage& a, const QImage& b) {
    const int largura = a.width();
    const auto bytes = static_cast<std::size_t>(largura) * sizeof(QRgb);
    int esquerda = INT_MAX, direita = -1, topo = -1, base = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (pa == pb || std::memcmp(pa, pb, bytes) == 0) continue;
        int x0 = 0, x1 = largura - 1;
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

void CopiarCaixa(QImage& destino, const QImage& fonte, const plat::Retangulo& r) {
    const auto bytes = static_cast<std::size_t>(r.Width()) * sizeof(QRgb);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(destino.scanLine(y)) + r.Left,
                    reinterpret_cast<const QRgb*>(fonte.constScanLine(y)) + r.Left, bytes);
}

// Sets a clip on the canvas and gives the canvas its own back at the end, also on an exception.
class Recorte {
public:
    Recorte(plat::Canvas& c, const plat::Retangulo& r) : c_(c), antes_(c.Recorte()) { c.SetClipRect(r); }
    ~Recorte() {
        if (antes_)
            c_.SetClipRect(*antes_);
        else
            c_.RemoveClipRect();
    }
    Recorte(const Recorte&) = delete;
    Recorte& operator=(const Recorte&) = delete;

private:
    plat::Canvas& c_;
    std::optional<plat::Retangulo> antes_;
};

} // namespace

bool CCamadaCargas::Impressao::operator==(const Impressao& o) const {
    return std::memcmp(Palavras, o.Palavras, sizeof(Palavras)) == 0;
}

void CCamadaCargas::Desenhar(CGfx3D& v) {
    if (!v.DesenhoAtivo || !v.CanvasBuffer || !v.Buffer || !v.Modelo || !v.Exibir) return;
    plat::Canvas& c = *v.CanvasBuffer;
    QImage& imagem = v.Buffer->Imagem();
    const bool estavaValida = valida_;
    valida_ = false; // until this drawing has ended

    const CGfx3D::MedidasCargas medidas = v.MedirCargas();
    std::vector<std::uint32_t> chave = Chave(v, medidas);
    std::vector<Impressao> impressoes;
    Impressoes(v, medidas.Estado, impressoes);
    const std::size_t n = impressoes.size(), nAntes = impressoes_.size();
    // Copies, never shared with the buffer: the canvas keeps drawing on the same pixels.
    const QImage antes = imagem.copy();

    bool parcial = estavaValida && chave == chave_ && imagem.format() == QImage::Format_RGB32 &&
                   antes_.size() == imagem.size() && antes_.format() == imagem.format() &&
                   depois_.size() == imagem.size() && depois_.format() == imagem.format() && caixas_.size() == nAntes;
    // The loads that changed lie between the longest unchanged head and tail.
    std::size_t cabeca = 0, cauda = 0;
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
        plat::Retangulo sujo = Diferenca(antes_, antes);
        for (std::size_t i = cabeca; i < nAntes - cauda; ++i)
            sujo = plat::Uniao(sujo, caixas_[i]);
        std::copy_n(caixas_.begin(), cabeca, caixas.begin());
        std::copy_n(caixas_.end() - static_cast<std::ptrdiff_t>(cauda), cauda,
                    caixas.end() - static_cast<std::ptrdiff_t>(cauda));
        {
            // The new loads drawn nowhere, for their boxes.
            const Recorte nada(c, {0, 0, 0, 0});
            for (std::size_t i = cabeca; i < n - cauda; ++i) {
                caixas[i] = DesenharCarga(v, i, medidas);
                sujo = plat::Uniao(sujo, caixas[i]);
            }
        }
        sujo = plat::Intersecao(sujo, {0, 0, imagem.width(), imagem.height()});

        CopiarCaixa(imagem, depois_, {0, 0, imagem.width(), imagem.height()});
        if (!sujo.Vazio()) {
            CopiarCaixa(imagem, antes, sujo);
            const Recorte soSujo(c, plat::Intersecao(c.ClipRect(), sujo));
            for (std::size_t i = 0; i < n; ++i)
                if (!plat::Intersecao(caixas[i], sujo).Vazio()) DesenharCarga(v, i, medidas);
        }
        ultimaCompleta_ = false;
        ultimaCaixa_ = sujo;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            caixas[i] = DesenharCarga(v, i, medidas);
        ultimaCompleta_ = true;
        ultimaCaixa_ = {0, 0, imagem.width(), imagem.height()};
    }
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Brush.Style(plat::EstiloPincel::Solid);

    chave_ = std::move(chave);
    impressoes_ = std::move(impressoes);
    caixas_ = std::move(caixas);
    antes_ = antes;
    depois_ = imagem.copy();
    valida_ = true;
}
