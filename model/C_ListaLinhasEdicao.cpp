// Geometric editing of the bar list: dividing, joining collinear bars, moving and copying,
// arrays, mirrors, rotation and scaling of the selected bars.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "C_ListaLinhas.h"
#include "C_Math.h"
#include "C_Transformacao.h"
#include "Ui.h"

namespace {

// Host operations that carry concentrated loads from one node to another.
constexpr int OP_LER_PRIMEIRA_CARGA_NO = OP_LEITURA | OP_CARGA_PRIMEIRA_DO_NO;
constexpr int OP_LER_NUM_CONCENTRADAS = OP_LEITURA | OP_NUM_CONCENTRADAS;
constexpr int OP_LER_NO_DA_CARGA = OP_LEITURA | OP_CARGA_NO;
// Up to this many nodes to empty, each asks the host for its loads (a search of the load list
// each); more read the load list once.
constexpr std::size_t PoucosNosComCargas = 8;

// Within this, the two points of a mirror line are one point.
constexpr long double FolgaLinhaEspelho = 1e-10L;
// Largest angle, in degrees, between bars that still count as one straight line.
constexpr double AnguloMaximoColineares = 5.0;

// A bar and the six coordinates its ends go to.
struct DestinoBarra {
    CLinha* Barra;
    float P[6];
};

// The lookups of one copying command: nodes through a cell index and the joined node pairs
// by a hash, both kept current by the command's own additions, so that each copy costs the
// same whatever the size of the model. Nothing else may add, move or free nodes or bars
// while it lives.
class CopiaEmLote {
public:
    // With `destinos`, the end points of every copy the command makes: the pairs table then
    // holds only the bars that can answer a copy's question (see below), not every bar.
    CopiaEmLote(CListaLinhas& lista, std::size_t copias, const std::vector<DestinoBarra>* destinos = nullptr) {
        if (!lista.Pontos) return;
        // A single copy reads the list once either way; cells pay off from the second.
        nos_.emplace(*lista.Pontos, ToleranciaNos, copias > 1);
        // A copy asks about the pair of nodes the search finds at its two ends. For a node
        // there before the command, the search answers the one it answers now (later it may
        // answer a node the command added instead, never another old one); a pair with an
        // added node can only be joined by a bar the command added, which is registered.
        std::unordered_set<const CPonto*> achados;
        if (destinos)
            for (const DestinoBarra& d : *destinos)
                for (const int k : {0, 3})
                    if (const CPonto* no = nos_->Buscar(d.P[k], d.P[k + 1], d.P[k + 2])) achados.insert(no);
        if (destinos && achados.empty()) return;
        for (const CEntidade* e : lista) {
            const auto* l = static_cast<const CLinha*>(e);
            if (!destinos || (achados.count(l->NoInicial) && achados.count(l->NoFinal)))
                pares_.insert(ParDeNos(l->NoInicial, l->NoFinal));
        }
    }
    CIndiceNos* Nos() { return nos_ ? &*nos_ : nullptr; }
    // Whether a bar joins the two nodes, either way round.
    bool Unidos(const CPonto* a, const CPonto* b) const { return pares_.contains(ParDeNos(a, b)); }
    void Registrar(const CLinha& l) { pares_.insert(ParDeNos(l.NoInicial, l.NoFinal)); }

private:
    std::optional<CIndiceNos> nos_;
    std::unordered_set<ParNos, EspalharParNos> pares_;
};

// Copies the bar to the two points: a new bar between nodes found or added there, with the
// source's properties and design data. With `comMarca` the new end nodes also take the
// source ends' MarcaAnalise. The copy keeps the source's selection.
CLinha* CopiarBarra(CListaLinhas& lista, CopiaEmLote& lote, CLinha& origem, const float* p, bool comMarca) {
    CIndiceNos* nos = lote.Nos();
    if (!nos) return nullptr;
    // A copy that lands where a bar already runs (its own source, on a mirror line or by a
    // turn of 360 degrees), or on a single node, adds nothing.
    const CPonto* a = nos->Buscar(p[0], p[1], p[2]);
    const CPonto* b = nos->Buscar(p[3], p[4], p[5]);
    if (a && a == b) return nullptr;
    if (a && b && lote.Unidos(a, b)) return nullptr;
    if (!a && !b && std::hypot(p[3] - p[0], p[4] - p[1], p[5] - p[2]) <= ToleranciaNos) return nullptr;
    CPonto* n1 = nos->BuscarOuAdicionar(p[0], p[1], p[2]);
    CPonto* n2 = nos->BuscarOuAdicionar(p[3], p[4], p[5]);
    const int posicao = lista.AdicionarBarraNos(n1, n2);
    CLinha* nova = lista.Barra(posicao);
    if (!nova) return nullptr;
    lote.Registrar(*nova);
    origem.CopiarPara(nova);
    origem.CopiarDimensionamentoPara(*nova);
    nova->Numero = posicao;
    if (comMarca && origem.NoInicial && origem.NoFinal) {
        nova->NoInicial->MarcaAnalise = origem.NoInicial->MarcaAnalise;
        nova->NoFinal->MarcaAnalise = origem.NoFinal->MarcaAnalise;
    }
    return nova;
}

// Moves bars to new end points. Each old end node that the move leaves without bars hands
// its restraint data and its concentrated loads to the node found or added at its new place,
// as a moved bar end carries its support and loads with it; a node that other bars still use
// keeps them where they are. The data are read from every old node before
// any is written, and the loads are first parked on a spare node, so that a node which is
// both an old end and a new end (a chain moved along itself, a ring rotated onto itself)
// hands over what it had and not what it has just received.
void MoverBarras(CListaLinhas& lista, const std::vector<DestinoBarra>& destinos) {
    CListaPontos* pontos = lista.Pontos;
    if (!pontos || destinos.empty()) return;
    pontos->Renumerar();

    struct Passagem {
        CPonto* Antigo;
        CPonto* Novo;
        float X, Y, Z;
    };
    std::vector<Passagem> passagens;
    std::vector<std::pair<CPonto*, CPonto*>> nosNovos; // per bar: start and end
    // Cells pay off from the second bar; the new nodes are numbered by their place.
    CIndiceNos indice(*pontos, ToleranciaNos, destinos.size() > 1);
    for (const DestinoBarra& d : destinos) {
        CPonto* n1 = indice.BuscarOuAdicionar(d.P[0], d.P[1], d.P[2]);
        CPonto* n2 = indice.BuscarOuAdicionar(d.P[3], d.P[4], d.P[5]);
        nosNovos.emplace_back(n1, n2);
        if (d.Barra->NoInicial) passagens.push_back({d.Barra->NoInicial, n1, d.P[0], d.P[1], d.P[2]});
        if (d.Barra->NoFinal) passagens.push_back({d.Barra->NoFinal, n2, d.P[3], d.P[4], d.P[5]});
    }

    // Bar ends on each old end node, among the moved bars and in the whole list: one pass
    // over the list, whatever the number of bars moved.
    struct Usos {
        int Movidos = 0, Todos = 0;
    };
    std::unordered_map<const CPonto*, Usos> usos;
    for (const Passagem& p : passagens)
        ++usos[p.Antigo].Movidos;
    for (const CEntidade* e : lista) {
        const auto* b = static_cast<const CLinha*>(e);
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            const auto u = usos.find(no);
            if (u != usos.end()) ++u->second.Todos;
        }
    }
    std::erase_if(passagens, [&](const Passagem& p) {
        const Usos& u = usos[p.Antigo];
        return u.Todos != u.Movidos;
    });

    std::unordered_map<CPonto*, std::unique_ptr<CPonto>> copias;
    for (const Passagem& p : passagens) {
        auto& copia = copias[p.Antigo];
        if (copia) continue;
        copia = std::make_unique<CPonto>(false);
        p.Antigo->CopiarPara(copia.get());
    }

    // Loads: every load of an old node whose place changes is parked on a spare node and
    // remembered with its new node; then each goes to its new node.
    const OperacaoHost& host = lista.Operacao;
    CPonto* estacionamento = nullptr;
    std::vector<std::pair<std::int32_t, CPonto*>> cargas;
    if (host.Ligada()) {
        std::vector<const Passagem*> esvaziar;
        std::unordered_set<const CPonto*> esvaziados;
        for (const Passagem& p : passagens)
            if (p.Antigo != p.Novo && esvaziados.insert(p.Antigo).second) esvaziar.push_back(&p);
        // Parks one load; false when the host refused.
        const auto estacionar = [&](const Passagem& p, std::int32_t carga) {
            if (!estacionamento) {
                estacionamento = new CPonto(p.Antigo->X, p.Antigo->Y, p.Antigo->Z);
                pontos->Adicionar(estacionamento);
            }
            std::int32_t posicao = estacionamento->Numero;
            if (!host.Executar(carga, OP_CARGA_NO, &posicao)) return false;
            cargas.emplace_back(carga, p.Novo);
            return true;
        };
        // Many nodes read the load list once; a few (or a host without the count, which
        // leaves the buffer as it was) ask the host for each node's first load in turn.
        std::int32_t total = -1;
        if (esvaziar.size() > PoucosNosComCargas) host.Executar(0, OP_LER_NUM_CONCENTRADAS, &total);
        if (total < 0) {
            for (const Passagem* p : esvaziar) {
                std::int32_t anterior = -1;
                while (true) {
                    std::int32_t carga = -1;
                    if (!host.Executar(p->Antigo->Numero, OP_LER_PRIMEIRA_CARGA_NO, &carga) || carga < 0) break;
                    // A host that did not move the last load would keep answering it.
                    if (carga == anterior || !estacionar(*p, carga)) break;
                    anterior = carga;
                }
            }
        } else {
            // The loads of those nodes, in list order, from one pass over the load list.
            // Parking moves no load onto another of those nodes (they are numbered apart and
            // the spare node comes last), so each node's loads are the ones the host would
            // answer one by one.
            std::unordered_map<std::int32_t, std::vector<std::int32_t>> porNo;
            for (const Passagem* p : esvaziar)
                porNo.try_emplace(p->Antigo->Numero);
            for (std::int32_t carga = 0; carga < total; ++carga) {
                std::int32_t no = -1;
                if (!host.Executar(carga, OP_LER_NO_DA_CARGA, &no)) continue;
                const auto it = porNo.find(no);
                if (it != porNo.end()) it->second.push_back(carga);
            }
            for (const Passagem* p : esvaziar) {
                // A node that shares its number with one emptied before has nothing left.
                std::vector<std::int32_t>& doNo = porNo[p->Antigo->Numero];
                for (const std::int32_t carga : doNo)
                    if (!estacionar(*p, carga)) break;
                doNo.clear();
            }
        }
    }

    // Every node is numbered by its place by now (the list renumbered above, the new nodes
    // and the spare one numbered as they came): the copy takes the data, not the number.
    for (const Passagem& p : passagens) {
        if (p.Antigo != p.Novo) {
            const std::int32_t numero = p.Novo->Numero;
            copias[p.Antigo]->CopiarPara(p.Novo);
            p.Novo->Numero = numero;
        }
        p.Novo->X = p.X;
        p.Novo->Y = p.Y;
        p.Novo->Z = p.Z;
    }
    for (auto& [carga, no] : cargas) {
        std::int32_t posicao = no->Numero;
        host.Executar(carga, OP_CARGA_NO, &posicao);
    }
    for (std::size_t i = 0; i < destinos.size(); ++i)
        destinos[i].Barra->DefinirNos(nosNovos[i].first, nosNovos[i].second);

    if (estacionamento) {
        pontos->Liberar(pontos->IndexOf(estacionamento));
        pontos->Renumerar();
    }
}

std::vector<CLinha*> Selecionadas(const CListaLinhas& lista) {
    std::vector<CLinha*> barras;
    for (CEntidade* e : lista)
        if (e->Selecionado) barras.push_back(static_cast<CLinha*>(e));
    return barras;
}

// The stored image of the point under the transform, into three floats.
void Transformar(const STransformacao& t, float x, float y, float z, float* saida) {
    const std::array<float, 3> p = t.Imagem(x, y, z);
    std::copy(p.begin(), p.end(), saida);
}

// The six stored coordinates of a bar's ends under the transform.
void ImagemExtremos(const STransformacao& t, const CLinha& b, float p[6]) {
    Transformar(t, b.NoInicial->X, b.NoInicial->Y, b.NoInicial->Z, p);
    Transformar(t, b.NoFinal->X, b.NoFinal->Y, b.NoFinal->Z, p + 3);
}

// Moves the selected bars to their images under the transform, or copies them there.
void TransformarSelecionadas(CListaLinhas& lista, const STransformacao& m, bool mover, bool comMarca) {
    const std::vector<CLinha*> barras = Selecionadas(lista);
    lista.Renumerar();
    std::vector<DestinoBarra> destinos;
    for (CLinha* b : barras) {
        if (!b->NoInicial || !b->NoFinal) continue;
        DestinoBarra d{b, {}};
        ImagemExtremos(m, *b, d.P);
        destinos.push_back(d);
    }
    if (mover) {
        MoverBarras(lista, destinos);
    } else {
        CopiaEmLote lote(lista, destinos.size(), &destinos);
        for (const DestinoBarra& d : destinos)
            CopiarBarra(lista, lote, *d.Barra, d.P, comMarca);
    }
    lista.RemoverNosSoltos();
}

CMath Matriz4() {
    CMath m(4, 4);
    m.Identidade();
    return m;
}

// The worst of what becomes of each selected bar when `imagem` gives its ends' images.
template <class Imagem> ImagemSelecao AvaliarSelecionadas(const CListaLinhas& lista, Imagem imagem) {
    for (CEntidade* e : lista) {
        const auto* b = static_cast<const CLinha*>(e);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        const double de[6] = {b->NoInicial->X, b->NoInicial->Y, b->NoInicial->Z,
                              b->NoFinal->X,   b->NoFinal->Y,   b->NoFinal->Z};
        const ImagemSelecao r = imagem(*b, de);
        if (r != ImagemSelecao::Cabe) return r;
    }
    return ImagemSelecao::Cabe;
}

// The end nodes of the selected bars, each once, as stored.
std::vector<CListaPontos::Coordenadas> NosDasSelecionadas(const CListaLinhas& lista) {
    std::unordered_set<const CPonto*> vistos;
    std::vector<CListaPontos::Coordenadas> nos;
    for (CEntidade* e : lista) {
        const auto* b = static_cast<const CLinha*>(e);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        for (const CPonto* no : {b->NoInicial, b->NoFinal})
            if (vistos.insert(no).second) nos.push_back({no->X, no->Y, no->Z});
    }
    return nos;
}

// Whether the nodes, each taken to `imagem` of it, keep apart the ones that were apart.
template <class Imagem>
ImagemSelecao AvaliarNos(const std::vector<CListaPontos::Coordenadas>& nos, Imagem imagem) {
    std::vector<CListaPontos::Coordenadas> para;
    para.reserve(nos.size());
    for (const CListaPontos::Coordenadas& no : nos)
        para.push_back(imagem(no));
    return CListaPontos::JuntaPontosDistintos(nos, para, ToleranciaNos) ? ImagemSelecao::NosJuntos
                                                                        : ImagemSelecao::Cabe;
}

ImagemSelecao AvaliarTransformacao(const CListaLinhas& lista, const STransformacao& t) {
    const ImagemSelecao barras = AvaliarSelecionadas(lista, [&t](const CLinha& b, const double de[6]) {
        float p[6];
        ImagemExtremos(t, b, p);
        const double para[6] = {p[0], p[1], p[2], p[3], p[4], p[5]};
        return CListaLinhas::ImagemBarra(de, para);
    });
    if (barras != ImagemSelecao::Cabe) return barras;
    return AvaliarNos(NosDasSelecionadas(lista),
                      [&t](const CListaPontos::Coordenadas& no) { return t.Imagem(no[0], no[1], no[2]); });
}

// The polar array's images of a bar's ends for item k (k = 1 the first copy).
void ImagemPolar(const S_ParametrosArray& p, float angulo, float e[6]) {
    for (float* q : {e, e + 3}) {
        if (p.Plano == 1)
            RotacionarPontoEmTorno(q[0], q[1], p.CentroX, p.CentroY, angulo);
        else if (p.Plano == 2)
            RotacionarPontoEmTorno(q[1], q[2], p.CentroY, p.CentroZ, angulo);
        else
            RotacionarPontoEmTorno(q[0], q[2], p.CentroX, p.CentroZ, angulo);
    }
}

// The rectangular array's offset of the copy at row r and column c, by plane.
std::array<float, 3> DeslocamentoRetangular(const S_ParametrosArray& p, int r, int c) {
    const float dc = c * p.DistanciaColunas, dr = r * p.DistanciaLinhas;
    if (p.Plano == 1) return {dc, dr, 0};
    if (p.Plano == 2) return {0, dc, dr};
    return {dc, 0, dr};
}

CMathPf MatrizEspelho2D(float x1, float y1, float x2, float y2) {
    long double a = std::numbers::pi_v<long double> / 2;
    if (std::fabs((long double)x2 - x1) >= FolgaLinhaEspelho ||
        std::fabs((long double)y2 - y1) >= FolgaLinhaEspelho)
        a = AnguloVetor2DPf(x1, y1, x2, y2);
    CMathPf m(4, 4);
    m.Identidade();
    m.Transladar(-x1, -y1, 0);
    m.RotacionarZ(-a);
    m.Escalar(1, -1, 1);
    m.RotacionarZ(a);
    m.Transladar(x1, y1, 0);
    return m;
}

CMath MatrizEspelho3D(int plano, const CListaLinhas::Ponto3& p1, const CListaLinhas::Ponto3& p2,
                      const CListaLinhas::Ponto3& p3) {
    CMath m = Matriz4();
    auto pelaNormal = [&](const float* normal) {
        m.Transladar(-p1[0], -p1[1], -p1[2]);
        m.AlinharComVetor(normal);
        m.Escalar(1, 1, -1);
        m.DesalinharDeVetor(normal);
        m.Transladar(p1[0], p1[1], p1[2]);
    };
    switch (plano) {
    case 1: {
        const float normal[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        pelaNormal(normal);
        break;
    }
    case 2:
        m.Escalar(1, 1, -1);
        break;
    case 3:
        m.Escalar(-1, 1, 1);
        break;
    case 4:
        m.Escalar(1, -1, 1);
        break;
    case 5: {
        const float pontos[9] = {p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1], p3[2]};
        float normal[3];
        NormalPor3Pontos(pontos, normal);
        pelaNormal(normal);
        break;
    }
    default:
        break;
    }
    return m;
}

CMath MatrizRotacao(const CListaLinhas::Ponto3& base, const CListaLinhas::Ponto3& direcao, double angulo,
                    double eixo) {
    CMath m = Matriz4();
    const float t = static_cast<float>(angulo);
    auto emTorno = [&](auto girar) {
        m.Transladar(-base[0], -base[1], -base[2]);
        girar();
        m.Transladar(base[0], base[1], base[2]);
    };
    switch (static_cast<int>(std::trunc(eixo))) {
    case 1:
        emTorno([&] { m.RotacionarX(t); });
        break;
    case 2:
        emTorno([&] { m.RotacionarY(t); });
        break;
    case 3:
        emTorno([&] { m.RotacionarZ(t); });
        break;
    case 4: {
        // Rodrigues' formula about the unit axis as given: its sign is the sense of the turn.
        const double ux = direcao[0], uy = direcao[1], uz = direcao[2];
        const double norma = std::sqrt(ux * ux + uy * uy + uz * uz);
        if (norma < 1e-12) break;
        const double x = ux / norma, y = uy / norma, z = uz / norma;
        const double c = std::cos(angulo), s = std::sin(angulo), k = 1.0 - c;
        const double r[3][3] = {{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
                                {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
                                {z * x * k - y * s, z * y * k + x * s, c + z * z * k}};
        for (int i = 0; i < 3; ++i) {
            double d = base[i];
            for (int j = 0; j < 3; ++j) {
                m(i, j) = static_cast<float>(r[i][j]);
                d -= r[i][j] * base[j];
            }
            m(i, 3) = static_cast<float>(d);
        }
        break;
    }
    default:
        break;
    }
    return m;
}

} // namespace

ImagemSelecao CListaLinhas::ImagemBarra(const double de[6], const double para[6]) {
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(para[k]) || !std::isfinite(static_cast<float>(para[k])))
            return ImagemSelecao::ForaDoAlcance;
    const double antes = std::hypot(de[3] - de[0], de[4] - de[1], de[5] - de[2]);
    const double depois = std::hypot(para[3] - para[0], para[4] - para[1], para[5] - para[2]);
    if (antes > ToleranciaNos && !(depois > ToleranciaNos)) return ImagemSelecao::SemComprimento;
    return ImagemSelecao::Cabe;
}

namespace {

// Walks the copies of an array in the order they are made, each as the function that moves a
// bar's two ends (six floats, in place); the first answer other than Cabe ends the walk.
ImagemSelecao AvaliarCopias(const S_ParametrosArray& p,
                            const std::function<ImagemSelecao(const std::function<void(float[6])>&)>& avaliar) {
    if (p.Tipo == 1) {
        for (int r = 0; r < p.Linhas; ++r)
            for (int c = 0; c < p.Colunas; ++c) {
                if (r == 0 && c == 0) continue;
                const auto d = DeslocamentoRetangular(p, r, c);
                const STransformacao t = STransformacao::Translacao(d[0], d[1], d[2]);
                const ImagemSelecao x = avaliar([&t](float e[6]) {
                    float s[6];
                    Transformar(t, e[0], e[1], e[2], s);
                    Transformar(t, e[3], e[4], e[5], s + 3);
                    std::copy(s, s + 6, e);
                });
                if (x != ImagemSelecao::Cabe) return x;
            }
        return ImagemSelecao::Cabe;
    }
    if (p.Tipo != 2) return ImagemSelecao::Cabe;
    double passo = 0;
    const long long itens = CListaLinhas::ItensPolares(p, passo);
    passo *= std::numbers::pi / 180.0;
    for (long long k = 1; k < itens; ++k) {
        const float angulo = static_cast<float>(double(k) * passo);
        const ImagemSelecao x = avaliar([&p, angulo](float e[6]) { ImagemPolar(p, angulo, e); });
        if (x != ImagemSelecao::Cabe) return x;
    }
    return ImagemSelecao::Cabe;
}

} // namespace

ImagemSelecao CListaLinhas::ImagemArray(const S_ParametrosArray& p) const {
    const ImagemSelecao barras = AvaliarSelecionadas(*this, [&p](const CLinha&, const double de[6]) {
        return AvaliarCopias(p, [de](const std::function<void(float[6])>& mover) {
            float e[6] = {float(de[0]), float(de[1]), float(de[2]), float(de[3]), float(de[4]), float(de[5])};
            mover(e);
            const double para[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
            return ImagemBarra(de, para);
        });
    });
    if (barras != ImagemSelecao::Cabe) return barras;
    // Each copy on its own: the nodes of one copy must stay apart as the originals are.
    const std::vector<CListaPontos::Coordenadas> nos = NosDasSelecionadas(*this);
    return AvaliarCopias(p, [&nos](const std::function<void(float[6])>& mover) {
        return AvaliarNos(nos, [&mover](const CListaPontos::Coordenadas& no) {
            // The same image of a point as the copies' ends get.
            float e[6] = {no[0], no[1], no[2], no[0], no[1], no[2]};
            mover(e);
            return CListaPontos::Coordenadas{e[0], e[1], e[2]};
        });
    });
}

ImagemSelecao CListaLinhas::ImagemEspelho2D(float x1, float y1, float x2, float y2) const {
    return AvaliarTransformacao(*this, STransformacao::DeMatriz(MatrizEspelho2D(x1, y1, x2, y2)));
}

ImagemSelecao CListaLinhas::ImagemEspelho3D(int plano, const Ponto3& p1, const Ponto3& p2, const Ponto3& p3) const {
    return AvaliarTransformacao(*this, STransformacao::DeMatriz(MatrizEspelho3D(plano, p1, p2, p3)));
}

ImagemSelecao CListaLinhas::ImagemRotacao(const Ponto3& base, const Ponto3& direcao, double angulo,
                                          double eixo) const {
    return AvaliarTransformacao(*this, STransformacao::DeMatriz(MatrizRotacao(base, direcao, angulo, eixo)));
}

std::vector<CLinha*> CListaLinhas::DividirBarra(int posicao, int partes) {
    std::vector<CLinha*> pecas;
    CLinha* b = Barra(posicao);
    if (!b || partes < 2 || !Pontos || !b->NoInicial || !b->NoFinal) return pecas;
    CPonto* fim = b->NoFinal;
    const float sx = b->NoInicial->X, sy = b->NoInicial->Y, sz = b->NoInicial->Z;
    // Parts within the node tolerance would fall onto one node: bars without length.
    if (std::hypot(fim->X - sx, fim->Y - sy, fim->Z - sz) / partes <= ToleranciaNos) return pecas;

    // Releases and semi-rigid factors belong to the bar's two outer ends: the interior joints
    // of the parts are rigid.
    bool liberacoes[12];
    std::copy(std::begin(b->Liberacoes), std::end(b->Liberacoes), liberacoes);
    std::fill(std::begin(b->Liberacoes), std::end(b->Liberacoes), false);
    const float semiInicial = b->SemiRigidezInicial, semiFinal = b->SemiRigidezFinal;
    b->SemiRigidezInicial = b->SemiRigidezFinal = 0.0f;

    const float px = (fim->X - sx) / partes, py = (fim->Y - sy) / partes, pz = (fim->Z - sz) / partes;
    auto noEm = [&](int k) {
        return Pontos->BuscarOuAdicionarNo(sx + k * px, sy + k * py, sz + k * pz, ToleranciaNos);
    };
    // Each further part is a bar between two nodes that takes B's properties.
    auto parte = [&](CPonto* a, CPonto* f) -> CLinha* {
        CLinha* nova = Barra(AdicionarBarra(-1, a->Numero, f->Numero));
        if (!nova || nova == b) return nullptr;
        const std::int32_t numero = nova->Numero;
        b->CopiarPara(nova);
        b->CopiarDimensionamentoPara(*nova);
        // A batch keeps every bar numbered by its place; alone, the list is renumbered.
        if (emLote_)
            nova->Numero = numero;
        else
            Renumerar();
        return nova;
    };

    pecas.push_back(b);
    CPonto* anterior = noEm(1);
    ReconectarBarra(*b, b->NoInicial, anterior);
    for (int k = 2; k < partes; ++k) {
        CPonto* no = noEm(k);
        pecas.push_back(parte(anterior, no));
        anterior = no;
    }
    CLinha* ultima = parte(anterior, fim);
    pecas.push_back(ultima);
    if (ultima) {
        std::copy(liberacoes + 6, liberacoes + 12, ultima->Liberacoes + 6);
        ultima->SemiRigidezFinal = semiFinal;
    }
    std::copy(liberacoes, liberacoes + 6, b->Liberacoes);
    b->SemiRigidezInicial = semiInicial;
    // A batch frees the loose nodes once, by its own rule.
    if (!emLote_) RemoverNosSoltos();
    return pecas;
}

bool CListaLinhas::DividirSelecionadas(int partes, const AoDividir& aoDividir) {
    const int quantidade = Count();
    bool todas = true;
    bool soltos = true; // the nodes no bar used before the first division are still there
    long long pecas = 0;
    for (int i = 0; i < quantidade && pecas <= PartesSemLote; ++i)
        if (Barra(i)->Selecionado) pecas += std::max(partes, 1);
    std::optional<CLoteGeometria> lote;
    if (Pontos && pecas > PartesSemLote) lote.emplace(*Pontos, *this);
    for (int i = 0; i < quantidade; ++i) {
        CLinha* b = Barra(i);
        if (!b->Selecionado) continue;
        const std::vector<CLinha*> pecas = DividirBarra(i, partes);
        if (pecas.empty()) {
            if (partes >= 2) todas = false;
            continue;
        }
        if (soltos) {
            // Bar by bar, the first division could still land on a loose node, and then freed
            // them all; no later division leaves one.
            soltos = false;
            RemoverNosSoltos();
            if (lote) Pontos->IniciarLote(); // the node index held the freed nodes
        }
        if (aoDividir) aoDividir(*b, pecas);
    }
    lote.reset();
    if (!soltos) RemoverNosSoltos();
    return todas;
}

int CListaLinhas::UnirColineares(bool apenasTestar, const std::function<bool(const CPonto&)>& manter,
                                 std::vector<CPonto*>* cadeia) {
    std::vector<CLinha*> barras = Selecionadas(*this);
    std::erase_if(barras, [](const CLinha* b) { return !b->NoInicial || !b->NoFinal; });
    if (barras.size() < 2 || !Pontos) return 0;

    for (CEntidade* e : *Pontos) {
        e->Selecionado = false;
        e->Aux = 0;
    }
    for (CLinha* b : barras) {
        for (CPonto* no : {b->NoInicial, b->NoFinal}) {
            no->Selecionado = true;
            ++no->Aux;
        }
    }
    std::vector<CPonto*> pontas;
    for (CEntidade* e : *Pontos)
        if (e->Aux == 1) pontas.push_back(static_cast<CPonto*>(e));

    auto falhar = [this](const char* texto) {
        plat::Ui().MostrarMensagem(texto);
        DefinirSelecao(false);
        return 0;
    };
    if (pontas.size() >= 3) return falhar("As barras estão dispersas");
    if (pontas.size() < 2) return falhar("Não existem barras selecionadas");

    auto vetor = [](const CLinha* b, double* v) {
        v[0] = double(b->NoFinal->X) - b->NoInicial->X;
        v[1] = double(b->NoFinal->Y) - b->NoInicial->Y;
        v[2] = double(b->NoFinal->Z) - b->NoInicial->Z;
    };
    double d0[3];
    vetor(barras[0], d0);
    for (std::size_t i = 1; i < barras.size(); ++i) {
        double d[3];
        vetor(barras[i], d);
        double angulo =
            AnguloEntreVetores3D(d0[0], d0[1], d0[2], d[0], d[1], d[2]) * 180.0 / std::numbers::pi;
        // A bar that runs the other way is still on the line.
        if (angulo > 135.0) angulo = 180.0 - angulo;
        if (angulo > AnguloMaximoColineares) return falhar("As barras selecionadas devem formar uma reta!");
    }

    // The join is split at every inner node where a bar outside the chain meets it, so that
    // bar stays connected, and at every inner node the caller wants kept.
    CPonto* p = pontas[0];
    CPonto* q = pontas[1];
    std::vector<CPonto*> nosCadeia;
    const auto acrescentar = [&nosCadeia](CPonto* no) {
        if (std::find(nosCadeia.begin(), nosCadeia.end(), no) == nosCadeia.end()) nosCadeia.push_back(no);
    };
    for (CEntidade* e : *this) {
        const auto* b = static_cast<const CLinha*>(e);
        if (std::find(barras.begin(), barras.end(), b) != barras.end()) continue;
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            if (no && no->Aux == 2) acrescentar(no);
    }
    if (manter)
        for (CEntidade* e : *Pontos)
            if (e->Aux == 2 && manter(*static_cast<CPonto*>(e))) acrescentar(static_cast<CPonto*>(e));
    const auto ao = [p, q](const CPonto* no) {
        return (double(no->X) - p->X) * (double(q->X) - p->X) +
               (double(no->Y) - p->Y) * (double(q->Y) - p->Y) +
               (double(no->Z) - p->Z) * (double(q->Z) - p->Z);
    };
    std::sort(nosCadeia.begin(), nosCadeia.end(),
              [&](const CPonto* a, const CPonto* b) { return ao(a) < ao(b); });
    nosCadeia.insert(nosCadeia.begin(), p);
    nosCadeia.push_back(q);
    if (cadeia) *cadeia = nosCadeia;

    DefinirSelecao(false);
    if (apenasTestar) {
        for (CLinha* b : barras)
            b->Selecionado = true;
        return 1;
    }
    const std::size_t trechos = nosCadeia.size() - 1; // never more than the chain's bars
    for (std::size_t i = 0; i < barras.size(); ++i) {
        if (i < trechos)
            barras[i]->DefinirNos(nosCadeia[i], nosCadeia[i + 1]);
        else
            barras[i]->Selecionado = true;
    }
    ExcluirSelecionados();
    DefinirSelecao(false);
    return 1;
}

void CListaLinhas::MoverBarra(int posicao, float x1, float y1, float z1, float x2, float y2, float z2) {
    CLinha* b = Barra(posicao);
    if (!b) return;
    MoverBarras(*this, {DestinoBarra{b, {x1, y1, z1, x2, y2, z2}}});
}

void CListaLinhas::MoverSelecionadas(bool copiar, float dx, float dy, float dz) {
    const STransformacao t = STransformacao::Translacao(dx, dy, dz);
    const int quantidade = Count();
    std::vector<DestinoBarra> destinos;
    for (int i = 0; i < quantidade; ++i) {
        CLinha* b = Barra(i);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        DestinoBarra d{b, {}};
        ImagemExtremos(t, *b, d.P);
        destinos.push_back(d);
    }
    if (copiar) {
        // A copy unselects only itself, so the bars copied are the ones selected at the start.
        CopiaEmLote lote(*this, ContarSelecionados(), &destinos);
        for (const DestinoBarra& d : destinos)
            if (CLinha* nova = CopiarBarra(*this, lote, *d.Barra, d.P, true)) nova->Selecionado = false;
        destinos.clear();
    }
    // The moves go together, so nodes shared between moved bars hand over their own data.
    MoverBarras(*this, destinos);
    RemoverNosSoltos();
}

long long CListaLinhas::ItensPolares(const S_ParametrosArray& p, double& passo) {
    passo = 0;
    long long itens = p.Colunas;
    if (itens == 1) return 1;
    if (itens < 2) {
        passo = p.AnguloEntreItens;
        // No angle between items gives no copies, not a division by zero.
        if (passo == 0 || !std::isfinite(passo)) return 0;
        const double n = std::trunc(std::fabs(double(p.AnguloPreencher) / passo));
        itens = n < 1e15 ? static_cast<long long>(n) : 1000000000000000LL;
    } else {
        double preencher = p.AnguloPreencher;
        if (preencher > 360.0 || preencher < 0.0) preencher -= std::trunc(preencher / 360.0) * 360.0;
        if (preencher == 0)
            // Nothing to fill: the items stand the angle between items apart.
            passo = p.AnguloEntreItens;
        else
            // A full turn does not repeat the starting position; an arc ends on its last item.
            passo =
                std::trunc(preencher) == 360.0 ? preencher / double(itens) : preencher / double(itens - 1);
    }
    // A step that reduces to nothing would stack copies on the originals.
    if (passo == 0 || !std::isfinite(passo)) return 0;
    return itens;
}

long long CListaLinhas::CopiasArray(const S_ParametrosArray& p) {
    if (p.Tipo == 1) return p.Linhas < 1 || p.Colunas < 1 ? 0 : (long long)p.Linhas * p.Colunas - 1;
    if (p.Tipo != 2) return 0;
    double passo = 0;
    const long long itens = ItensPolares(p, passo);
    return itens < 2 ? 0 : itens - 1;
}

void CListaLinhas::Array(const S_ParametrosArray& p) {
    const std::vector<CLinha*> conjunto = Selecionadas(*this);
    if (conjunto.empty()) return;
    DefinirSelecao(false);

    if (p.Tipo == 1) {
        // The first item is a copy by its vector, which then drops the nodes without bars;
        // the others share one index, as copies leave no node without a bar.
        std::optional<CopiaEmLote> lote;
        bool primeiro = true;
        for (int r = 0; r < p.Linhas; ++r) {
            for (int c = 0; c < p.Colunas; ++c) {
                if (r == 0 && c == 0) continue;
                const auto d = DeslocamentoRetangular(p, r, c);
                if (primeiro) {
                    DefinirSelecao(false);
                    for (CLinha* b : conjunto)
                        b->Selecionado = true;
                    MoverSelecionadas(true, d[0], d[1], d[2]);
                    primeiro = false;
                    continue;
                }
                if (!lote) lote.emplace(*this, conjunto.size() + 1); // cells: a second item or more
                const STransformacao t = STransformacao::Translacao(d[0], d[1], d[2]);
                for (CLinha* b : conjunto) {
                    if (!b->NoInicial || !b->NoFinal) continue;
                    float e[6];
                    ImagemExtremos(t, *b, e);
                    if (CLinha* nova = CopiarBarra(*this, *lote, *b, e, true)) nova->Selecionado = false;
                }
            }
        }
        if (lote) RemoverNosSoltos();
        return;
    }
    if (p.Tipo != 2) return;

    double passo = 0;
    const long long itens = ItensPolares(p, passo);
    if (itens < 2) return;
    passo *= std::numbers::pi / 180.0;
    Renumerar();

    CopiaEmLote lote(*this, conjunto.size() * std::size_t(itens - 1));
    for (long long k = 1; k < itens; ++k) {
        const float angulo = static_cast<float>(double(k) * passo);
        for (CLinha* b : conjunto) {
            if (!b->NoInicial || !b->NoFinal) continue;
            float e[6] = {b->NoInicial->X, b->NoInicial->Y, b->NoInicial->Z,
                          b->NoFinal->X,   b->NoFinal->Y,   b->NoFinal->Z};
            ImagemPolar(p, angulo, e);
            if (CLinha* nova = CopiarBarra(*this, lote, *b, e, true)) nova->Selecionado = false;
        }
    }
    RemoverNosSoltos();
}

void CListaLinhas::Espelhar2D(float x1, float y1, float x2, float y2, bool excluirOriginais) {
    if (ContarSelecionados() == 0) return;
    TransformarSelecionadas(*this, STransformacao::DeMatriz(MatrizEspelho2D(x1, y1, x2, y2)),
                            excluirOriginais, true);
    DefinirSelecao(false);
}

void CListaLinhas::Espelhar3D(int plano, const Ponto3& p1, const Ponto3& p2, const Ponto3& p3,
                              bool excluirOriginais) {
    TransformarSelecionadas(*this, STransformacao::DeMatriz(MatrizEspelho3D(plano, p1, p2, p3)),
                            excluirOriginais, false);
}

void CListaLinhas::Rotacionar(bool copiar, const Ponto3& base, const Ponto3& direcao, double angulo,
                              double eixo) {
    TransformarSelecionadas(*this, STransformacao::DeMatriz(MatrizRotacao(base, direcao, angulo, eixo)),
                            !copiar, false);
    DefinirSelecao(false);
}

void CListaLinhas::Escalar(bool copiar, const Ponto3& base, float fator) {
    TransformarSelecionadas(*this, STransformacao::Escala(base.data(), fator), !copiar, false);
    DefinirSelecao(false);
}
